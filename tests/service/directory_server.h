// The test directory server (4-byte prefixes, small messages of service 2).
//
// It keeps entities by the directory path they are listed under, in the
// order they were added.  A get-entity query (2/102 to 2/105) for a
// directory key answers with every entity listed under its path; for a
// service key with those of them whose name is the key's name.  The answer
// is a series of multi-entity replies (2/3) of at most EntitiesPerReply
// entities each, numbered from 0, the last one marked, packed with the
// query's get-flags and requested types.  A path with nothing under it
// answers status -1 with no entities; a scripted status takes the place of
// the reply's status.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "lib/msg/Dir/DirEntity.h"
#include "tests/service/service_server.h"

namespace testsvc {

class DirectoryServer : public ServiceServer {
public:
    DirectoryServer();
    ~DirectoryServer() override;

    // Set before Start.
    void AddEntity(const std::u16string& directory, const QORMsg::DirEntity& entity);
    void SetEntitiesPerReply(size_t count) { mPerReply = count; }

protected:
    void Handle(uint32_t connection, const Record& record) override;

private:
    std::vector<std::pair<std::u16string, QORMsg::DirEntity>> mEntities;
    size_t mPerReply = 16;
};

} // namespace testsvc
