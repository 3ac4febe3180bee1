#pragma once

#include "db/Database.h"

#include <memory>
#include <QTemporaryDir>

namespace ww::test {

// A fresh database made by the same code as a user's, in its own temporary folder.
struct TestDb {
    TestDb();
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> db;
};

} // namespace ww::test
