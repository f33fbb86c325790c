/*
 * Answers get-entity queries from an in-memory list: Handle collects the matching entities in the
 * order AddEntity stored them, then sends them in numbered batches. Other messages get no answer.
 */
#include "tests/service/directory_server.h"

#include "lib/msg/Dir/SMsgDirG2GetEntity.h"
#include "lib/msg/Dir/SMsgDirG2MultiEntityReply.h"
#include "lib/socket/EasySocket.h"

namespace testsvc {

using namespace QORMsg;

DirectoryServer::DirectoryServer() : ServiceServer("directory", Prefix::U32) {}

DirectoryServer::~DirectoryServer()
{
    // Stops here because mEntities and this class's Handle are already gone when the base
    // destructor runs.
    Stop();
}

void DirectoryServer::AddEntity(const std::u16string& directory, const DirEntity& entity)
{
    mEntities.emplace_back(directory, entity);
}

void DirectoryServer::Handle(uint32_t connection, const Record& record)
{
    const auto* query = record.As<SMsgDirG2GetEntity>();
    if (!query) {
        return;
    }
    std::vector<const DirEntity*> found;
    for (const auto& [directory, entity] : mEntities) {
        if (directory == query->Path() && (!query->IsServiceKey() || entity.Name() == query->Name())) {
            found.push_back(&entity);
        }
    }
    int16_t status = NextStatus(found.empty() ? QORMisc::ES_StatusCommonFailure : 0);
    // Zero counts as one, since a batch of none would keep the loop below from advancing.
    size_t perReply = mPerReply ? mPerReply : 1;
    size_t next = 0;
    uint8_t sequence = 0;
    // The body runs once even with nothing found. With 20 matches and 16 per reply, sequence 0
    // carries 16 and sequence 1 carries 4 and the last mark.
    do {
        SMsgDirG2MultiEntityReply reply;
        reply.SetStatus(status);
        reply.SetGetFlags(query->GetFlags());
        reply.SetRequestedTypes(query->RequestedTypes());
        reply.SetSequence(sequence++);
        for (size_t i = 0; status == 0 && i < perReply && next < found.size(); ++i) {
            reply.AddEntity(*found[next++]);
        }
        reply.SetLast(status != 0 || next >= found.size());
        Answer(connection, reply);
    } while (status == 0 && next < found.size());
}

} // namespace testsvc
