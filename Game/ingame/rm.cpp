// Research state: players' labs and topics, the research step, grants and
// the build-permission queries.
#include "ingame/rm.h"

#include <bit>
#include <initializer_list>

#include "audio/speech.h"
#include "core/calllog.h"
#include "core/list.h"
#include "core/mem.h"
#include "ingame/cm.h"
#include "ingame/tm.h"
#include "net/netglue.h"
#include "script/sp.h"
#include "universe/univ.h"

// The set-up option that starts every player with a carrier instead of a
// mothership; such games use the MPCR tables.
static constexpr uint32_t RM_CARRIER_START_OPTION = 0x2000;

// Research steps a topic loses per step, by the number of labs on it.
static constexpr float rmLabSpeed[RESEARCH_LABS + 1] = {0.0f, 1.0f, 1.6f, 2.25f, 2.8f, 3.25f, 3.6f};

// Also guards the shifts by a technology number in the grant functions.
static bool rmTechValid(int32_t technology)
{
    return technology >= 0 && technology < RM_TECHNOLOGIES;
}

static bool rmLabValid(int32_t lab)
{
    return lab >= 0 && lab < RESEARCH_LABS;
}

void rmInit()
{
    CALL_TRACE();
    rmDependenciesLoad();
    rmTexturesLoad();
}

void rmExit()
{
    CALL_TRACE();
    rmTexturesFree();
}

// Labs still point at the freed topics afterwards, so the caller has to reset them, as
// rmPlayerInit does.
static void rmTopicsFree(PlayerResearch* research)
{
    if (research->topics.head != nullptr) {
        listFreeAllObjects(&research->topics);
    }
    listSetEmpty(&research->topics);
}

// A flag of 0 makes rmResearchUpdate pass the player over. Every lab slot starts as LAB_NONE,
// which rmLabAssign refuses, so rmLabAdd must run before anything can be researched.
void rmPlayerInit(PlayerRecord* player, int32_t flag, int32_t allResearched)
{
    PlayerResearch* research = &player->research;
    research->flag = flag;
    research->researched = allResearched != 0 ? RM_ALL_TECHNOLOGIES : 0;
    rmDepTableSelect(player);
    rmTopicsFree(research);
    for (ResearchLab& lab : research->labs) {
        lab = {LAB_NONE, nullptr};
    }
}

// Single player takes precedence over the carrier option. The table for race 1 directly follows
// the one for race 0, so a carrier game with race 1 gives RM_MPCR1 + 1.
int32_t rmGameTable(int32_t race)
{
    int32_t table = RM_MPR1;
    if (singlePlayerGame != 0) {
        table = RM_SPR1;
    } else if ((gameDescription.flag & RM_CARRIER_START_OPTION) != 0) {
        table = RM_MPCR1;
    }
    return table + (race == 1 ? 1 : 0);
}

void rmDepTableSelect(PlayerRecord* player)
{
    // Any other race keeps the table pointer it had; rmEntry reads a null one as entries of 0.
    if (player->race != 0 && player->race != 1) {
        return;
    }
    player->research.depTable = rmDepTables[rmGameTable(player->race)];
}

// Changes the race's table for all three game modes. Players point into these tables instead of
// holding copies, so the change reaches every player using one at once.
void rmShipTypeAllowSet(int32_t race, int32_t shipType, bool allow)
{
    if ((race != 0 && race != 1) || shipType < 0 || shipType > 34) {
        return;
    }
    for (int32_t table : {RM_SPR1, RM_MPR1, RM_MPCR1}) {
        uint32_t& entry = reinterpret_cast<uint32_t&>(rmDepTables[table + race][shipType]);
        entry = allow ? entry & ~RM_FORBIDDEN : entry | RM_FORBIDDEN;
    }
}

// Entry e of the player's table; 0 for a player without one.
static uint32_t rmEntry(const PlayerRecord* player, int32_t e)
{
    const int32_t* table = player->research.depTable;
    return table != nullptr ? uint32_t(table[e]) : 0;
}

void rmTechGrant(PlayerRecord* player, uint32_t mask)
{
    player->research.researched |= mask;
}

// Gives the highest-numbered missing technology in the entry, or -1 both when nothing is missing
// and when the number is invalid. With bits 1 and 4 missing, 27 zeros lead the word and 31 - 27
// gives 4. Bit 31 is masked off so that it can't come back as a technology.
int32_t rmTechNextMissing(const PlayerRecord* player, int32_t technology)
{
    if (!rmTechValid(technology)) {
        return -1;
    }
    const uint32_t missing = rmEntry(player, RM_PREREQ_AT + technology) & ~player->research.researched & 0x7FFFFFFFu;
    return missing == 0 ? -1 : 31 - std::countl_zero(missing);
}

void rmTechGrantAll(PlayerRecord* player, int32_t technology)
{
    if (!rmTechValid(technology)) {
        return;
    }
    // Each pass sets the bit just returned, so the mask shrinks and the loop ends. Only this
    // technology's own entry is consulted, not the entries of the prerequisites granted.
    for (int32_t missing = rmTechNextMissing(player, technology); missing >= 0;
         missing = rmTechNextMissing(player, technology)) {
        player->research.researched |= 1u << missing;
    }
    player->research.researched |= 1u << technology;
}

bool rmResearchActive(const PlayerRecord* player)
{
    return player->research.topics.head != nullptr;
}

// The mask still includes prerequisites the player already has; rmShipTechsMissing strips them.
uint32_t rmTechPrereqMask(const PlayerRecord* player, int32_t technology)
{
    if (!rmTechValid(technology)) {
        return 0;
    }
    uint32_t mask = rmEntry(player, RM_PREREQ_AT + technology);
    // Technology 0's own prerequisites; its entry naming itself ends there.
    if (technology != 0 && (mask & 1u) != 0) {
        mask |= rmEntry(player, RM_PREREQ_AT);
    }
    return mask;
}

static bool rmShipTypeHasEntry(int32_t shipType)
{
    return shipType >= 0 && shipType < RM_SHIP_ENTRIES;
}

// A type without an entry counts as researched. The forbidden bit is tested apart from the
// technologies, so no grant can lift it.
bool rmShipTypeResearched(const PlayerRecord* player, int32_t shipType)
{
    if (!rmShipTypeHasEntry(shipType)) {
        return true;
    }
    const uint32_t entry = rmEntry(player, shipType);
    return (entry & RM_FORBIDDEN) == 0 && (entry & ~player->research.researched) == 0;
}

uint32_t rmShipTechsMissing(const PlayerRecord* player, int32_t shipType)
{
    if (!rmShipTypeHasEntry(shipType)) {
        return 0;
    }
    const uint32_t entry = rmEntry(player, shipType);
    uint32_t needed = entry;
    // Walks the ship's own entry, not the growing needed mask, so prerequisites are added one
    // level deep.
    for (int32_t t = 0; t < RM_TECHNOLOGIES; ++t) {
        if ((entry & (1u << t)) != 0) {
            needed |= rmTechPrereqMask(player, t);
        }
    }
    return needed & ~player->research.researched;
}

int32_t rmMissingTechCount(const PlayerRecord* player, int32_t shipType)
{
    // The result may carry bits that are no technology, such as the forbidden one; the mask keeps
    // them out of the count.
    return std::popcount(rmShipTechsMissing(player, shipType) & ((1u << RM_TECHNOLOGIES) - 1));
}

static bool rmIsLocal(const PlayerRecord* player)
{
    return player == universe.curPlayer;
}

static void rmChanged(const PlayerRecord* player)
{
    if (rmScreenActive != 0 && rmIsLocal(player)) {
        rmScreenRefresh();
    }
}

// Lowest-numbered idle lab, or -1. A lab in LAB_START_REQUESTED is not idle here. For a player
// without an aiPlayer, a successful search also refreshes the open research screen.
int32_t rmIdleLabFind(const PlayerRecord* player)
{
    for (int32_t k = 0; k < RESEARCH_LABS; ++k) {
        if (player->research.labs[k].state == LAB_IDLE) {
            if (player->aiPlayer == nullptr) {
                rmChanged(player);
            }
            return k;
        }
    }
    return -1;
}

// Takes the first empty slot; with every slot in use the call does nothing.
void rmLabAdd(PlayerRecord* player)
{
    for (ResearchLab& lab : player->research.labs) {
        if (lab.state == LAB_NONE) {
            lab = {LAB_IDLE, nullptr};
            rmChanged(player);
            return;
        }
    }
}

// A technology has at most one topic per player, because rmLabAssign looks here before creating
// one.
ResearchTopic* rmTopicFind(PlayerRecord* player, int32_t technology)
{
    for (ListNode* node = player->research.topics.head; node != nullptr; node = node->next) {
        auto* topic = static_cast<ResearchTopic*>(node->object);
        if (topic->technology == technology) {
            return topic;
        }
    }
    return nullptr;
}

// Takes a researching lab off its topic (freed when it was its only lab).
static void rmLabRelease(ResearchLab* lab)
{
    // The lab must have a topic, and the caller must set the lab's new state. After the free the
    // topic's remaining time is gone; while other labs stay on it, the progress is kept.
    ResearchTopic* topic = lab->topic;
    if (topic->labs <= 1) {
        listNodeFree(&topic->node);
    } else {
        --topic->labs;
    }
    lab->topic = nullptr;
}

void rmLabClear(PlayerRecord* player, int32_t lab)
{
    if (!rmLabValid(lab) || player->research.labs[lab].state != LAB_RESEARCHING) {
        return;
    }
    rmLabRelease(&player->research.labs[lab]);
    player->research.labs[lab].state = LAB_IDLE;
    rmChanged(player);
}

// Prerequisites are not checked here; rmLabsAssignForShip tests them before calling.
void rmLabAssign(PlayerRecord* player, int32_t lab, int32_t technology)
{
    if (!rmLabValid(lab) || !rmTechValid(technology) || player->research.labs[lab].state == LAB_NONE) {
        return;
    }
    ResearchLab& slot = player->research.labs[lab];
    // Released before the lookup, so a lab alone on a topic and assigned to it again finds none
    // and starts over with the full time.
    if (slot.state == LAB_RESEARCHING) {
        rmLabRelease(&slot);
    }
    ResearchTopic* topic = rmTopicFind(player, technology);
    if (topic != nullptr) {
        ++topic->labs;
    } else {
        topic = static_cast<ResearchTopic*>(memAlloc(sizeof(ResearchTopic), 0));
        topic->technology = technology;
        topic->labs = 1;
        // The time is in steps of a single lab: 16 takes about 16 steps with one lab and about 10
        // with two, at 1.6 a step.
        topic->timeLeft = float(int32_t(rmEntry(player, RM_TIME_AT + technology)));
        listAppend(&player->research.topics, &topic->node, topic);
    }
    slot = {LAB_RESEARCHING, topic};
    rmChanged(player);
}

// Gives up a lab that is not researching if there is one, otherwise the one whose topic has the
// most time left; on a tie the lower slot goes.
void rmLabLose(PlayerRecord* player)
{
    PlayerResearch* research = &player->research;
    // A lab this machine asked to start is idle on every other machine.
    for (ResearchLab& lab : research->labs) {
        if (lab.state == LAB_IDLE || lab.state == LAB_START_REQUESTED) {
            lab.state = LAB_NONE;
            rmChanged(player);
            return;
        }
    }
    ResearchLab* longest = nullptr;
    float most = 0.0f;
    for (ResearchLab& lab : research->labs) {
        if (lab.state == LAB_RESEARCHING && lab.topic->timeLeft > most) {
            most = lab.topic->timeLeft;
            longest = &lab;
        }
    }
    if (longest != nullptr) {
        rmLabRelease(longest);
        longest->state = LAB_NONE;
        rmChanged(player);
    }
}

// First pass: one idle lab for each missing technology whose prerequisites are met. Second pass:
// the labs left over all join the last of these. With three idle labs and technologies 4 and 9
// open, 4 gets one lab and 9 gets two. True only if a lab was assigned.
bool rmLabsAssignForShip(PlayerRecord* player, int32_t shipType)
{
    if (rmMissingTechCount(player, shipType) == 0) {
        return false;
    }
    const uint32_t missing = rmShipTechsMissing(player, shipType);
    bool assigned = false;
    int32_t last = -1;
    for (int32_t t = 0; t < RM_TECHNOLOGIES; ++t) {
        if ((missing & (1u << t)) == 0 || (rmEntry(player, RM_PREREQ_AT + t) & ~player->research.researched) != 0) {
            continue;
        }
        last = t;
        const int32_t lab = rmIdleLabFind(player);
        if (lab >= 0) {
            rmLabAssign(player, lab, t);
            assigned = true;
        }
    }
    if (last >= 0) {
        // rmLabAssign makes the lab a researching one, so each search finds another lab until none
        // is idle.
        for (int32_t lab = rmIdleLabFind(player); lab >= 0; lab = rmIdleLabFind(player)) {
            rmLabAssign(player, lab, last);
            assigned = true;
        }
    }
    return assigned;
}

// A finished topic of player index i: granted, its labs idle, the ship types
// it completes announced.
static void rmTopicFinish(PlayerRecord* player, int32_t i, ResearchTopic* topic, LinkedList* finished)
{
    // Recorded before the grant, so the comparison below announces only the types this topic
    // completes.
    bool before[RM_SHIP_ENTRIES];
    for (int32_t type = 0; type < RM_SHIP_ENTRIES; ++type) {
        before[type] = rmShipTypeResearched(player, type);
    }
    speechEventRequest(nullptr, player->race == 0 ? RM_SPEECH_DONE_R1 : RM_SPEECH_DONE_R2, topic->technology, -1, i,
                       0, 5.0f, 0);
    player->research.researched |= 1u << topic->technology;
    topic->timeLeft = 0.0f;
    // Moved to the caller's list, not freed: the topic is still read below, and rmResearchUpdate
    // frees the list after its walk.
    listNodeUnlink(&topic->node);
    listAppend(finished, &topic->node, topic);
    for (int32_t k = 0; k < RESEARCH_LABS; ++k) {
        ResearchLab& lab = player->research.labs[k];
        if (lab.topic == topic) {
            // Every lab on the topic lets go of it here, before the caller frees it.
            lab = {LAB_IDLE, nullptr};
            if (rmScreenActive != 0 && rmIsLocal(player)) {
                rmLabSelectClear(k);
            }
        }
    }
    for (int32_t type = 0; type < RM_SHIP_ENTRIES; ++type) {
        if (rmShipTypeResearched(player, type) != before[type]) {
            speechEventRequest(nullptr, RM_SPEECH_SHIP_AVAILABLE, type, -1, i, 0, 0.0f, 0);
            cmFactoryCurrentRefresh();
        }
    }
    if (singlePlayerGame != 0 && i == 0) {
        tmTechTradeStateSet(topic->technology, TM_TECH_OWNED);
    }
    rmChanged(player);
}

void rmResearchUpdate()
{
    CALL_TRACE();
    for (int32_t i = 0; i < universe.numPlayers && i < UNIV_PLAYER_RECORDS; ++i) {
        PlayerRecord* player = &universe.players[i];
        if (player->research.flag == 0) {
            continue;
        }
        LinkedList finished;
        listSetEmpty(&finished);
        ListNode* node = player->research.topics.head;
        while (node != nullptr) {
            // Read first, because rmTopicFinish moves the node to another list and changes its
            // links.
            ListNode* next = node->next;
            auto* topic = static_cast<ResearchTopic*>(node->object);
            topic->timeLeft -= rmLabSpeed[topic->labs];
            // Finishes only below zero: a time of 2 with one lab goes 1, 0, -1 and ends on the
            // third step.
            if (0.0f > topic->timeLeft) {
                rmTopicFinish(player, i, topic, &finished);
            }
            node = next;
        }
        listFreeAllObjects(&finished);
    }
}
