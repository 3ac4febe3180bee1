#pragma once

#include "db/Schema.h"

#include <functional>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace ww::test {

// A data folder with a database named by ww.ini, made the current folder,
// so that a main window constructed now starts up on it.
struct DataFolder {
    DataFolder() {
        QDir::setCurrent(dir.path());
        createDatabaseFile(dbPath());
        QFile ini(dir.filePath("ww.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(("[Datenbank]\r\nDB_aktiv=" + dbPath() + "\r\nDB_Verlauf1=\r\nDB_Verlauf2=\r\n\r\n")
                          .toUtf8());
    }
    QString dbPath() const { return dir.filePath("aktiv.db"); }
    QTemporaryDir dir;
};

// Runs act on the next modal dialog once it is open; the act must close it.
inline void onNextDialog(std::function<void(QDialog*)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog)
            act(dialog);
    });
}

} // namespace ww::test
