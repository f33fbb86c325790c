// The effects compiler: statements against the assembler's encoding, the
// language's cases, and its errors (each with the file and line, and
// nothing written past a buffer).
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/mem.h"
#include "effects/etgcode.h"
#include "effects/etgcompile.h"
#include "effects/etgdef.h"
#include "effects/etgfunc.h"
#include "effects/etgrun.h"
#include "geowrite/geowrite.h"
#include "render/tr.h"
#include "tests/support/etg_assembler.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"

namespace {

// Compiles effect scripts from strings and checks the bytes, tables and error texts that come out.
// Compiled owns the definition for one source text; the tests compare its segments with the same
// program built by EtgAssembler, or read single words at known places. The fixture turns on the
// reload mode, in which an error makes the compile return false and leaves its text in
// etgCompileLastError, and frees the registry records that scripts create by naming other effects.
// The last test does without the fixture, because it checks that an error ends the process when
// that mode is off.
struct Compiled {
    explicit Compiled(const std::string& text, const char* file = "test.ebg")
    {
        definition.name = name;
        // -1 marks a definition that is not compiled yet. A failed compile must leave it so, which
        // the error test checks.
        definition.particleBlockCount = -1;
        ok = etgCompileSource(&definition, text.data(), text.size(), file);
    }
    ~Compiled()
    {
        // The name is this object's own array and not the definition's to release, so it is taken
        // out before the free.
        definition.name = nullptr;
        etgDefinitionFree(&definition, false);
    }
    std::vector<uint8_t> code(int32_t segment) const
    {
        const EtgCodeSegment& s = definition.segments[segment];
        // A segment that the script never opened has no code pointer and gives an empty vector.
        return s.code != nullptr ? std::vector<uint8_t>(s.code, s.code + s.size) : std::vector<uint8_t>();
    }
    uint32_t word(int32_t segment, int32_t index) const
    {
        uint32_t w;
        // The index counts words while segment sizes count bytes. The segment must have code and
        // the word must lie inside it, as nothing is checked here.
        std::memcpy(&w, definition.segments[segment].code + 4 * index, 4);
        return w;
    }
    char name[16] = "test.ebg";
    EtgEffectDef definition{};
    bool ok = false;
};

struct EtgCompileTest : ::testing::Test {
    void SetUp() override { etgCompileReloadModeSet(true); }
    void TearDown() override
    {
        etgCompileReloadModeSet(false);
        // Scripts that name other effects add records to the global registry, which must not reach
        // the next test.
        etgRegistryFree();
    }
};

constexpr int32_t EACH = ETG_SEGMENT_EACH_FRAME;

std::string eachFrame(const std::string& declarations, const std::string& body)
{
    return "variable\n{\n" + declarations + "}\neachFrame\n{\n" + body + "}\n";
}

TEST_F(EtgCompileTest, StatementsEncodeAsTheAssemblerDoes)
{
    const Compiled c(eachFrame("float length\nint count = 3\nfloat size = 0.5\nRGB tint = 1,0.5,0\n",
                               "before(0.25)\n{\nnop\n}\n"
                               "after(size)\n{\n}\n"
                               "every(0.125)\n{\n}\n"
                               "between(0.5, size)\n{\n}\n"
                               "if (count >= 2)\n{\nlength <- 2.5\n}\n"
                               "else\n{\ncount <- count\n}\n"
                               "timeBlock(tint)\n{\ntime(1, 0,0,1)\ntime(2, tint)\n}\n"
                               "size <- frandom(0.5, length)\n"
                               "setColor(tint)\n"
                               "count <- add(count, -7)\n"
                               "call(sub)\n"
                               "end()\n"
                               "label(sub)\n"
                               "delete()\n"
                               "return\n"));
    ASSERT_TRUE(c.ok) << etgCompileLastError();

    EtgAssembler a;
    const int32_t length = a.variable();
    const int32_t count = a.variable(3);
    const int32_t size = a.variableFloat(0.5f);
    // Red 1 is 0xFF in the lowest byte, green 0.5 is 127.5 cut to 0x7F, blue is 0, and alpha is
    // 255 because RGB gives none.
    const int32_t tint = a.variable(0xFF007FFFu);
    // One scratch of three channels for both time lines, since they move the same variable.
    const int32_t tintScratch = a.scratch(12);
    a.segment(EACH);
    int32_t b = a.before(0.25f);
    a.op(ETG_OP_NOP);
    a.close(b);
    b = a.timedVar(ETG_OP_AFTER_VAR, size);
    a.close(b);
    b = a.every(0.125f);
    a.close(b);
    // The end is a variable, so the constant -1 is only a filler; the start is the constant 0.5.
    b = a.between(0.5f, -1.0f, -1, size);
    a.close(b);
    b = a.condition(ETG_OP_IF_INT + ETG_CMP_GE, count, 2);
    a.load(std::bit_cast<uint32_t>(2.5f), length);
    const int32_t elseGoto = a.here();
    // The goto over the else part is the last instruction inside the if block. The block is closed
    // after it, so a false condition lands on the else part and not on the goto.
    a.jumpTo(ETG_OP_GOTO, EACH, 0);
    a.close(b);
    a.move(count, count);
    a.patchTarget(elseGoto, a.here());
    // The times in a timeBlock are ends: time(1) covers 0 to 1, and time(2) goes on from there to
    // 2.
    b = a.between(0.0f, 1.0f);
    a.key(ETG_OP_KEY_RGB, 0xFFFF0000u, tint, tintScratch, 0);
    a.close(b);
    b = a.between(1.0f, 2.0f);
    // The second key on the variable has number 1, so it captures its rate anew in the shared
    // scratch.
    a.key(ETG_OP_KEY_RGB_VAR, static_cast<uint32_t>(tint), tint, tintScratch, 1);
    a.close(b);
    a.call("frandom", size, {etgAsmLiteralFloat(0.5f), etgAsmVariable(ETG_ARG_FLOAT, length)});
    a.call("setColor", -1, {etgAsmVariable(ETG_ARG_RGB, tint)});
    a.call("add", count, {etgAsmVariable(ETG_ARG_INT, count), etgAsmLiteral(static_cast<uint32_t>(-7))});
    const int32_t callAt = a.here();
    // The label stands further down, so the call is written with target 0 and patched once the
    // offset is known.
    a.jumpTo(ETG_OP_CALL, EACH, 0);
    a.op(ETG_OP_END);
    a.patchTarget(callAt, a.here());
    a.op(ETG_OP_DELETE);
    a.op(ETG_OP_RETURN);
    // The compiler closes a segment with an end of its own, even straight after a return.
    a.op(ETG_OP_END);
    const EtgEffectDef* expected = a.build();

    EXPECT_EQ(c.code(EACH), a.code(EACH));
    EXPECT_TRUE(c.code(ETG_SEGMENT_STARTUP).empty());
    EXPECT_EQ(c.definition.variableSize, expected->variableSize);
    EXPECT_EQ(c.definition.keyScratchSize, expected->keyScratchSize);
    // Of the four variables only three have a value in their declaration; length has no entry.
    ASSERT_EQ(c.definition.initialCount, 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.definition.initialIndices[i], expected->initialIndices[i]);
        EXPECT_EQ(c.definition.initialValues[i], expected->initialValues[i]);
    }
    // Set because the script contains delete().
    EXPECT_EQ(c.definition.flags, ETG_DEF_DELETES_ITSELF);
    // The compiler's own choice when the script has no particleBlocks line.
    EXPECT_EQ(c.definition.particleBlockCount, 8);
    // Without maxFrequency there is no limit on starts, hence no history array.
    EXPECT_EQ(c.definition.historySize, -1);
    EXPECT_EQ(c.definition.history, nullptr);
    EXPECT_EQ(c.definition.instanceSize, etgInstanceSize(&c.definition));
}

TEST_F(EtgCompileTest, AlternateWeightsBecomeEntriesAsTheAssemblerLaysThemOut)
{
    const Compiled c(eachFrame("int pick\n", "alternate\n{\nalt(3)\npick <- 1\nalt(1)\npick <- 2\n}\nnop\n"));
    ASSERT_TRUE(c.ok) << etgCompileLastError();
    EtgAssembler a;
    const int32_t pick = a.variable();
    a.segment(EACH);
    const int32_t block = a.alternate({3, 1});
    a.alternative(block, 0);
    a.load(1, pick);
    // The script writes no return; the compiler ends each alternative with one, so that the run
    // goes on behind the block.
    a.op(ETG_OP_RETURN);
    a.alternative(block, 1);
    a.load(2, pick);
    a.op(ETG_OP_RETURN);
    a.alternateEnd(block);
    a.op(ETG_OP_NOP);
    a.op(ETG_OP_END);
    const EtgEffectDef* expected = a.build();
    EXPECT_EQ(c.code(EACH), a.code(EACH));
    // A weight is stored as that many equal entries: 3 + 1 = 4. Entries 0 to 2 lead to the first
    // alternative and entry 3 to the second, so a choice is a plain index.
    ASSERT_EQ(c.definition.alternateEntryCount, 4);
    EXPECT_EQ(std::vector<int32_t>(c.definition.alternateEntries, c.definition.alternateEntries + 4),
              std::vector<int32_t>(expected->alternateEntries, expected->alternateEntries + 4));
    EXPECT_EQ(c.definition.alternateEntries[0], c.definition.alternateEntries[2]);
    EXPECT_NE(c.definition.alternateEntries[2], c.definition.alternateEntries[3]);
    ASSERT_EQ(c.definition.alternateCount, 1);
    EXPECT_EQ(c.definition.alternates[0].entryCount, 4);
}

TEST_F(EtgCompileTest, ConditionsWithTheNumberFirstAreMirrored)
{
    const std::string vars = "int Count\nfloat Size\n";
    // The instruction takes its left operand from a variable, so "5 > Count" is turned into "Count
    // < 5": the sides change places and the order is reversed. The pairs also cover the two
    // spellings of equal (= and ==) and of not equal (<> and !=).
    const struct {
        const char* a;
        const char* b;
    } pairs[] = {{"if (5 > Count)", "if (Count < 5)"},   {"if (5 >= Count)", "if (Count <= 5)"},
                 {"if (5 = Count)", "if (Count == 5)"},  {"if (5 <> Count)", "if (Count != 5)"},
                 {"if(1.5 < Size)", "if (Size > 1.5)"}, {"if (Count = Count)", "if (Count == Count)"}};
    for (const auto& p : pairs) {
        const Compiled a(eachFrame(vars, std::string(p.a) + "\n{\n}\n"));
        const Compiled b(eachFrame(vars, std::string(p.b) + "\n{\n}\n"));
        ASSERT_TRUE(a.ok && b.ok) << p.a << ": " << etgCompileLastError();
        EXPECT_EQ(a.code(EACH), b.code(EACH)) << p.a;
    }
    const Compiled lt(eachFrame(vars, "if (5 > Count)\n{\n}\n"));
    EXPECT_EQ(lt.word(EACH, 0), ETG_OP_IF_INT + ETG_CMP_LT);
    EXPECT_EQ(lt.word(EACH, 2), 5u);
    const Compiled real(eachFrame(vars, "if (Size < 2)\n{\n}\n"));
    EXPECT_EQ(real.word(EACH, 0), ETG_OP_IF_FLOAT + ETG_CMP_LT);
    // The variable's type decides how the number is read, so 2 against a float is stored as 2.0.
    EXPECT_EQ(real.word(EACH, 2), std::bit_cast<uint32_t>(2.0f));
}

TEST_F(EtgCompileTest, ASecondStartupAppendsToTheFirstWithOneEnd)
{
    const Compiled c("startup\n{\nnop\n}\neachFrame\n{\n}\nstartup\n{\nyield()\n}\n");
    ASSERT_TRUE(c.ok) << etgCompileLastError();
    // nop, yield and one end. An end left between the two parts would keep the second from ever
    // running.
    EXPECT_EQ(c.code(ETG_SEGMENT_STARTUP).size(), 12u);
    EXPECT_EQ(c.word(ETG_SEGMENT_STARTUP, 0), ETG_OP_NOP);
    EXPECT_EQ(c.word(ETG_SEGMENT_STARTUP, 1), ETG_OP_YIELD);
    EXPECT_EQ(c.word(ETG_SEGMENT_STARTUP, 2), ETG_OP_END);
    // An empty segment still holds its end.
    EXPECT_EQ(c.code(EACH).size(), 4u);
}

TEST_F(EtgCompileTest, AtMovesAConstantToTheMiddleOfItsStep)
{
    const Compiled c(eachFrame("float t\n", "at(0.5)\n{\n}\nat(0.52)\n{\n}\nat(t)\n{\n}\n"));
    ASSERT_TRUE(c.ok) << etgCompileLastError();
    // 0.5 and 0.52 fall in the same 1/32 s step, from 0.5 to 0.53125, and both move to its middle.
    // A time on the edge of a step could be passed one step early or late through rounding.
    EXPECT_EQ(c.word(EACH, 2), std::bit_cast<uint32_t>(0.515625f));
    EXPECT_EQ(c.word(EACH, 5), std::bit_cast<uint32_t>(0.515625f));
    EXPECT_EQ(c.word(EACH, 6), ETG_OP_AT_VAR);
    // A variable's time is not known to the compiler; the word is the offset of t, which is 0.
    EXPECT_EQ(c.word(EACH, 8), 0u);
}

TEST_F(EtgCompileTest, AGotoToALabelFurtherDownResolves)
{
    const Compiled c("startup\n{\ngoto(later)\n}\neachFrame\n{\nnop\nnop\nlabel(later)\nnop\n}\n");
    ASSERT_TRUE(c.ok) << etgCompileLastError();
    EXPECT_EQ(c.word(ETG_SEGMENT_STARTUP, 0), ETG_OP_GOTO);
    // A jump holds a segment and a byte offset, so it may lead into another segment. The label
    // lies behind two nops, at 8.
    EXPECT_EQ(c.word(ETG_SEGMENT_STARTUP, 1), static_cast<uint32_t>(EACH));
    EXPECT_EQ(c.word(ETG_SEGMENT_STARTUP, 2), 8u);
}

TEST_F(EtgCompileTest, TopLevelNumbersAreConstantsAndDeclarationsTakeInitialValues)
{
    const Compiled c("int 5\nfloat 0.25\nlabel(data)\nint -1\nvariable\n{\nint count = 5\nlabel(tail)\n}\n"
                     "eachFrame\n{\ncount <- data\ncount <- tail\nsetOffsetArray(data)\n}\n");
    ASSERT_TRUE(c.ok) << etgCompileLastError();
    ASSERT_EQ(c.definition.constantSize, 12);
    uint32_t words[3];
    std::memcpy(words, c.definition.constants, 12);
    EXPECT_EQ(words[0], 5u);
    EXPECT_EQ(words[1], std::bit_cast<uint32_t>(0.25f));
    EXPECT_EQ(words[2], 0xFFFFFFFFu);
    EXPECT_EQ(c.definition.variableSize, 4);
    ASSERT_EQ(c.definition.initialCount, 1);
    EXPECT_EQ(c.definition.initialValues[0], 5u);
    // Labels load their values: the constant offset 8 and the variable area's size then, 4.
    EXPECT_EQ(c.word(EACH, 0), ETG_OP_LOAD);
    EXPECT_EQ(c.word(EACH, 1), 8u);
    EXPECT_EQ(c.word(EACH, 4), 4u);
    // Two loads of three words come first, so the call starts at word 6; its first argument has
    // the kind at +5 and the value at +6. The data label is passed as a place in the constants.
    EXPECT_EQ(c.word(EACH, 6 + 5), static_cast<uint32_t>(ETG_ARG_CONSTANT));
    EXPECT_EQ(c.word(EACH, 6 + 6), 8u);
}

TEST_F(EtgCompileTest, WordsMatchWholeAndOtherLinesCompileToNothing)
{
    // Each line only looks like a statement: iffy, setScaleX and endx begin with known words but
    // are others. Such lines are skipped without an error, so a misspelt statement simply does
    // nothing.
    const Compiled c(eachFrame("int x\n", "iffy(x > 1)\nsetScaleX(1)\nendx()\nx\n{}\nnothing here\n"));
    ASSERT_TRUE(c.ok) << etgCompileLastError();
    // Only the end.
    EXPECT_EQ(c.code(EACH).size(), 4u);
}

TEST_F(EtgCompileTest, LiteralsAreReadByTheParameterKind)
{
    const Compiled c(eachFrame("int x\nfloat f\n", "x <- -5\nf <- -5\nsetEffSpin(2.5)\nsetScale(0.5)\n"
                                                  "setLifespan([2*0.75])\n"));
    ASSERT_TRUE(c.ok) << etgCompileLastError();
    // The same text -5 is stored as an int or as a float, depending on the variable that takes it.
    EXPECT_EQ(c.word(EACH, 1), static_cast<uint32_t>(-5));
    EXPECT_EQ(c.word(EACH, 4), std::bit_cast<uint32_t>(-5.0f));
    // setEffSpin takes an int, so 2.5 is cut to 2.
    EXPECT_EQ(c.word(EACH, 6 + 6), 2u);
    EXPECT_EQ(c.word(EACH, 13 + 6), std::bit_cast<uint32_t>(0.5f));
    // Square brackets hold an expression that is worked out while compiling: 2 * 0.75. Each call
    // before it takes 7 words after the 6 of the two loads.
    EXPECT_EQ(c.word(EACH, 20 + 6), std::bit_cast<uint32_t>(1.5f));
}

TEST_F(EtgCompileTest, DeclarationsSettingsAndFlags)
{
    const Compiled c("particleBlocks(3)\nmaxFrequency(4)\nworldRender\neventStart(float length, int kind)\n"
                     "RGBA glow = 1,1,1,0.5\neachFrame\n{\nsetDepthWrite(0)\n}\n");
    ASSERT_TRUE(c.ok) << etgCompileLastError();
    EXPECT_EQ(c.definition.particleBlockCount, 3);
    ASSERT_EQ(c.definition.historySize, 4);
    EXPECT_EQ(c.definition.history[3], -1e21f);
    // The second flag comes from setDepthWrite(0) in the body; the compile below shows that
    // setDepthWrite(1) does not set it.
    EXPECT_EQ(c.definition.flags, ETG_DEF_WORLD_RENDER | ETG_DEF_SORTED);
    EXPECT_EQ(c.definition.variableSize, 12);
    ASSERT_EQ(c.definition.initialCount, 1);
    // The parameters of eventStart take the first two variables, so glow is the third, and the
    // three make 12 bytes.
    EXPECT_EQ(c.definition.initialIndices[0], 2);
    // Alpha 0.5 is cut to 0x7F in the highest byte, the other channels are 0xFF.
    EXPECT_EQ(c.definition.initialValues[0], 0x7FFFFFFFu);
    const Compiled depth(eachFrame("", "setDepthWrite(1)\n"));
    EXPECT_EQ(depth.definition.flags, 0u);
}

TEST_F(EtgCompileTest, ACreatorsBlockRunsPerParticleAndIsSkippedAfter)
{
    const Compiled c(eachFrame("int sys\n", "sys <- createSprites(10, 0)\n{\nsetScale(2)\n}\nnop\n"));
    ASSERT_TRUE(c.ok) << etgCompileLastError();
    EtgAssembler a;
    const int32_t sys = a.variable();
    a.segment(EACH);
    // Where the block's code begins: behind a call with one argument (20 + 8), the creator with
    // two (20 + 16) and the goto (12), so at 76.
    const int32_t head = 28 + 36 + 12;
    a.callRow(static_cast<int32_t>(ETG_OPERATION_PARTICLE_BLOCK), true, -1, {etgAsmLiteral(head)});
    a.call("createSprites", sys, {etgAsmLiteral(10), etgAsmLiteral(0)});
    const int32_t skip = a.here();
    // The creator runs the block for its particles; the ordinary run must jump over it, or
    // setScale would run once more outside any particle.
    a.jumpTo(ETG_OP_GOTO, EACH, 0);
    a.call("setScale", -1, {etgAsmLiteralFloat(2.0f)});
    // Ends the block's code for one particle, so that it does not run on into the nop.
    a.op(ETG_OP_END);
    a.patchTarget(skip, a.here());
    a.op(ETG_OP_NOP);
    a.op(ETG_OP_END);
    a.build();
    EXPECT_EQ(c.code(EACH), a.code(EACH));
    // Without a block the call stays as it is.
    const Compiled plain(eachFrame("int sys\n", "sys <- createSprites(10, 0)\nnop\n"));
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.code(EACH).size(), 36u + 8u);
}

TEST_F(EtgCompileTest, TheOwnersRemovalAndHidingTimesComeFromTheBlocksAroundTheCalls)
{
    // The compiler takes the earliest time at which a call can be reached. Of blocks inside each
    // other the latest start counts: 0.5 and 2 give 2. Of several calls the earliest counts: 3 and
    // 1 give 1. A start held in a variable, and every, count as 0, and without such a call the
    // time is -1.
    const struct {
        const char* body;
        float removal;
        float hiding;
    } cases[] = {
        {"nop\n", -1.0f, -1.0f},
        {"deleteParentShip()\n", 0.0f, -1.0f},
        {"at(1.5)\n{\ndeleteParentShip()\n}\n", 1.515625f, -1.0f},
        {"between(0.5, 3)\n{\nafter(2)\n{\ndeleteParentShip()\n}\n}\n", 2.0f, -1.0f},
        {"after(3)\n{\ndeleteParentShip()\n}\nif (t > 0)\n{\nafter(1)\n{\ndeleteParentShip()\n}\n}\n", 1.0f, -1.0f},
        {"after(t)\n{\ndeleteParentShip()\n}\n", 0.0f, -1.0f},
        {"every(0.5)\n{\ndeleteParentShip()\n}\n", 0.0f, -1.0f},
        {"after(1)\n{\nhideParentShip()\n}\nafter(4)\n{\ndeleteParentShip()\n}\n", 4.0f, 1.0f},
        {"after(2)\n{\nhideParentShip()\n}\nafter(0.5)\n{\nhideParentShip()\n}\n", -1.0f, 0.5f},
    };
    for (const auto& k : cases) {
        const Compiled c(eachFrame("float t\n", k.body));
        ASSERT_TRUE(c.ok) << etgCompileLastError();
        EXPECT_EQ(c.definition.ownerRemovalTime, k.removal) << k.body;
        EXPECT_EQ(c.definition.ownerHideTime, k.hiding) << k.body;
    }
}

// modifyMesh names its mesh by file: the name compiles to the mesh's
// effect-mesh slot, as setMesh's does; an int variable passes a slot.
TEST_F(EtgCompileTest, ModifyMeshNamesAnEffectMeshSlot)
{
    FakeGL gl;
    TempFolder data;
    geowrite::Mesh mesh;
    std::string error;
    ASSERT_TRUE(geowrite::parse("material m ambient 1 1 1 diffuse 1 1 1\nobject Puff\nnormal 0 0 1\n"
                                "vertex 0 0 0 0\nvertex 1 0 0 0\nvertex 0 1 0 0\ntriangle 0 0 1 2 m 0 0 0 0 0 0\n",
                                &mesh, &error))
        << error;
    const std::vector<uint8_t> bytes = geowrite::write(mesh);
    data.write("puff.geo", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
    trInit();
    {
        const Compiled c(eachFrame("int sys\nint n\n", "modifyMesh(sys, puff.geo)\nmodifyMesh(sys, n)\n"));
        ASSERT_TRUE(c.ok) << etgCompileLastError();
        char why[160];
        // Asks for the same file again and must get the slot that the compiled code already holds.
        const int32_t slot = etgEffectMeshFind("puff.geo", why, sizeof why);
        ASSERT_GE(slot, 0) << why;
        EXPECT_NE(etgEffectMeshAt(slot), nullptr);
        EXPECT_EQ(c.word(EACH, 1), static_cast<uint32_t>(etgFunctionFind("modifyMesh")));
        EXPECT_EQ(c.word(EACH, 7), static_cast<uint32_t>(ETG_ARG_LITERAL));
        // The first argument, sys, takes words 5 and 6, so the mesh has its kind at 7 and its
        // value at 8.
        EXPECT_EQ(c.word(EACH, 8), static_cast<uint32_t>(slot));
        // The first call takes 20 + 2 * 8 = 36 bytes, so the second starts at word 9.
        EXPECT_EQ(c.word(EACH, 9 + 7), static_cast<uint32_t>(ETG_KIND_INT)) << "the variable's slot";
    }
    // Refused in turn: a float variable, a file that does not exist, and a path that leaves the
    // data folder.
    for (const char* body : {"modifyMesh(sys, f)\n", "modifyMesh(sys, none.geo)\n", "modifyMesh(sys, ..\\x.geo)\n"}) {
        const Compiled c(eachFrame("int sys\nfloat f\n", body));
        EXPECT_FALSE(c.ok) << body;
    }
    // The text of the last error stays until it is read here, after the loop; it comes from the
    // third body.
    EXPECT_NE(std::string(etgCompileLastError()).find("x.geo"), std::string::npos) << etgCompileLastError();
    etgEffectMeshesFree();
    trClose();
    fileBasePathSet("");
}

TEST_F(EtgCompileTest, SpawnNamesARegistryRowAndItsParameters)
{
    const Compiled c(eachFrame("int n\nfloat f\n", "spawn(sparks.ebg, 1, 2.5, f)\ncreateEffects(ETG\\sparks.ebg, n, 3, n)\n"));
    ASSERT_TRUE(c.ok) << etgCompileLastError();
    const EtgEffectDef* sparks = etgRegistryLookup("sparks.ebg", false);
    ASSERT_NE(sparks, nullptr);
    // Naming an effect only makes its record and does not compile it, so the file need not exist
    // here.
    EXPECT_EQ(sparks->particleBlockCount, -1);
    // The code holds the number of the registry row, not a pointer.
    EXPECT_EQ(etgRegistry[c.word(EACH, 6)].definition, sparks);
    EXPECT_EQ(c.word(EACH, 1), static_cast<uint32_t>(ETG_OPERATION_SPAWN));
    // Five arguments: the row, the number of parameters (3) and the three parameters themselves.
    EXPECT_EQ(c.word(EACH, 2), 5u);
    EXPECT_EQ(c.word(EACH, 4), 1u);
    EXPECT_EQ(c.word(EACH, 8), 3u);
    EXPECT_EQ(c.word(EACH, 10), 1u);
    EXPECT_EQ(c.word(EACH, 12), std::bit_cast<uint32_t>(2.5f));
    EXPECT_EQ(c.word(EACH, 13), static_cast<uint32_t>(ETG_ARG_FLOAT));
    // A variable is passed by its type and byte offset; f is the second variable, at 4.
    EXPECT_EQ(c.word(EACH, 14), 4u);
    // The first call's size in bytes, 20 and 8 for each of its five arguments, so the second call
    // starts at word 15.
    const int32_t burst = 20 + 8 * 5;
    EXPECT_EQ(c.word(EACH, burst / 4 + 1), static_cast<uint32_t>(ETG_OPERATION_BURST));
    EXPECT_EQ(c.word(EACH, burst / 4 + 2), 5u);
    EXPECT_EQ(c.word(EACH, burst / 4 + 7), static_cast<uint32_t>(ETG_ARG_INT));
    // One parameter: the n after the effect, the count and the 3 is the only value passed on.
    EXPECT_EQ(c.word(EACH, burst / 4 + 12), 1u);
}

TEST_F(EtgCompileTest, EverySampleEffectCompiles)
{
    const std::filesystem::path folder = std::filesystem::path(OV_SOURCE_DIR) / "data" / "archive" / "ETG";
    int32_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ebg") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const Compiled c(text.str(), entry.path().filename().c_str());
        EXPECT_TRUE(c.ok) << etgCompileLastError();
        EXPECT_GT(c.definition.segments[ETG_SEGMENT_STARTUP].size, 0) << entry.path();
        // These two samples have no delete() and run until something else ends them. A new sample
        // of that sort must be added here.
        const bool endsItself = entry.path().stem() != "repairbeam" && entry.path().stem() != "damagesmoke";
        EXPECT_EQ((c.definition.flags & ETG_DEF_DELETES_ITSELF) != 0, endsItself) << entry.path();
        ++files;
    }
    // Fails when the folder is empty or not all samples are there, where the loop alone would
    // pass. It must change with the number of samples.
    EXPECT_EQ(files, 7);
}

std::string repeated(const std::string& line, int32_t count)
{
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

std::string names(int32_t count)
{
    std::string text = "variable\n{\n";
    for (int32_t i = 0; i < count; ++i) {
        text += "int v" + std::to_string(i) + "\n";
    }
    return text + "}\n";
}

// The eachFrame block is the first level, so there is one if fewer than levels, but a closing
// brace for each.
std::string nested(int32_t levels)
{
    return "variable\n{\nint x\n}\neachFrame\n{\n" + repeated("if (x > 0)\n{\n", levels - 1) +
           repeated("}\n", levels) + "";
}

TEST_F(EtgCompileTest, ErrorsNameTheFileAndLineAndStopTheCompilation)
{
    const struct {
        std::string text;
        int32_t line;
        const char* message;
    } cases[] = {
        {"timeIndex\n{\n" + repeated("nop\n", 2048) + "}\n", 2051, "segment is longer than 8192"},
        {"startup\n{\n" + repeated("nop\n", 4096) + "}\n", 4099, "segment is longer than 16384"},
        {repeated("int 1\n", 8193), 8193, "constant data is longer than 32768"},
        {names(257), 259, "more than 256 names"},
        {nested(10), 0, ""},
        {nested(11), 25, "nested deeper than 10"},
        {"eachFrame\n{\n" + repeated("alternate\n{\n}\n", 33) + "}\n", 99, "more than 32 alternates"},
        {"eachFrame\n{\nalternate\n{\nalt(100)\nalt(29)\n}\n}\n", 6, "more than 128 entries"},
        {eachFrame("", "setScale(size)\n"), 6, "'size' is not declared"},
        {eachFrame("int x\n", "x <- y\n"), 7, "'y' is not declared"},
        {eachFrame("", "setScale(1\n"), 6, "missing ')'"},
        {eachFrame("", "setScale([1+2)\n"), 6, "missing ']'"},
        {eachFrame("", "end\n"), 6, "needs '(' and ')'"},
        {"nop\n", 1, "code outside startup"},
        {"variable\n{\nsetScale(1)\n}\n", 3, "code outside startup"},
        {eachFrame("", "goto(nowhere)\nnop\n"), 6, "label 'nowhere' is never declared"},
        {eachFrame("", "setScale(" + std::string(250, '1') + ")\n"), 6, "longer than 255"},
        {"eachFrame\nnop\n", 2, "'{' expected after 'eachFrame'"},
        {"eachFrame\n{\n", 2, "not closed"},
        {"}\n", 1, "'}' without a block"},
        {eachFrame("int x\n", "else\n{\n}\n"), 7, "'else' does not follow"},
        {eachFrame("int x\n", "if (1 < 2)\n{\n}\n"), 7, "needs a variable"},
        {eachFrame("int x\n", "if (x ~ 2)\n{\n}\n"), 7, "unknown comparison"},
        {eachFrame("", "time(1, 2)\n"), 6, "outside a timeBlock"},
        {eachFrame("", "alt(1)\n"), 6, "outside an alternate"},
        {"particleBlocks(-1)\n", 1, "particleBlocks"},
        {"maxFrequency(100000)\n", 1, "maxFrequency"},
        {"label(d)\neachFrame\n{\nsetScale(d)\n}\n", 4, "data label 'd'"},
        {eachFrame("int x\n", "spawn(a, 1, 2, 3, 4, 5, 6, 7, 8, 9)\n"), 7, "'spawn' takes 1 to 9"},
        {eachFrame("", "setTexture(..\\..\\x, 0, 0, 1, 1)\n"), 6, "inside the data folder"},
        {"variable\n{\nlabel(end)\n}\neachFrame\n{\nsetScale(end)\n}\n", 8, "instance label names no"},
        {"#line 40 \"other.ebg\"\nnop\n", 40, "other.ebg"},
    };
    for (const auto& k : cases) {
        const Compiled c(k.text);
        // An empty message marks the case that must compile: ten levels are still allowed, eleven
        // are not.
        if (*k.message == '\0') {
            EXPECT_TRUE(c.ok) << etgCompileLastError();
            continue;
        }
        EXPECT_FALSE(c.ok) << k.message;
        // An error leaves the definition as it was before the compile, without half-written code.
        // A reload depends on this to keep the old effect.
        EXPECT_EQ(c.definition.particleBlockCount, -1) << k.message;
        EXPECT_EQ(c.definition.segments[EACH].code, nullptr) << k.message;
        const std::string error = etgCompileLastError();
        EXPECT_NE(error.find(k.message), std::string::npos) << error;
        const std::string where = (std::string(k.message) == "other.ebg" ? "other.ebg (" : "test.ebg (") +
                                  std::to_string(k.line) + "):";
        // Finding it at position 0 means that the message begins with the file and line, not
        // merely that it contains them.
        EXPECT_EQ(error.rfind(where, 0), 0u) << error << " wanted " << where;
    }
}

TEST(EtgCompileDeathTest, ACompileErrorIsFatalOutsideTheReload)
{
    // The body runs in a child process, so the fatal exit does not end the test program. The
    // brackets are escaped because the expected text is a regular expression.
    EXPECT_EXIT(
        {
            etgCompileReloadModeSet(false);
            const Compiled c("nop\n");
        },
        testFatalExit(), "test.ebg \\(1\\): Fatal Error - code outside startup");
}

} // namespace
