#include "TestDb.h"

#include "db/Schema.h"

namespace ww::test {

TestDb::TestDb() : path(dir.filePath(QStringLiteral("test.db"))) {
    createDatabaseFile(path);
    db = std::make_unique<Database>(path);
}

} // namespace ww::test
