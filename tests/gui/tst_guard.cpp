// The general error handler: German sentences for database failures, each shown once.
#include "db/Database.h"
#include "German.h"
#include "Guard.h"
#include "GuiHelpers.h"
#include "Prompts.h"
#include "widgets/BusyCursor.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace ww;

class TestGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        test::startGuiTest();
        m_jetzt = 0;
        guardUhrSetzen([this] { return m_jetzt; });
    }
    void cleanup() {
        guardUhrSetzen({});
        test::endGuiTest();
    }
    void lockedBookSaysInUseOnce();
    void otherFailuresShowTheirText();
    void busyCursorBelongsToItsScope();

private:
    // The repeat rule's clock, in milliseconds; each test moves it by hand.
    qint64 m_jetzt = 0;
};

void TestGuard::lockedBookSaysInUseOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath("depot.db");
    Database owner(path, Database::OpenMode::CreateIfMissing);
    owner.exec("CREATE TABLE broker (id INTEGER PRIMARY KEY, name VARCHAR (20));");
    Database mine(path);
    mine.exec("PRAGMA busy_timeout = 0;");
    owner.exec("BEGIN EXCLUSIVE;");
    // One action whose steps all fail for the one reason: one message.
    const auto write = [&] { mine.exec("INSERT INTO broker (name) VALUES ('X');"); };
    QVERIFY(!guarded(nullptr, write));
    m_jetzt += 400;
    QVERIFY(!guarded(nullptr, write));
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown().first().kind, QStringLiteral("error"));
    QCOMPARE(
        Prompts::shown().first().text,
        QStringLiteral("Die Datenbank wird gerade von einem anderen Programm verwendet. Bitte versuchen Sie "
                       "es in einem Moment erneut.\r\n\r\nMeldung der Datenbank: database is locked"));
    // Within the second after the box was closed the text stays quiet; a
    // later action reports again.
    m_jetzt = 999;
    QVERIFY(!guarded(nullptr, write));
    QCOMPARE(Prompts::shown().size(), 1);
    m_jetzt = 1000;
    QVERIFY(!guarded(nullptr, write));
    QCOMPARE(Prompts::shown().size(), 2);
    m_jetzt = 1500;
    QVERIFY(!guarded(nullptr, write));
    QCOMPARE(Prompts::shown().size(), 2);
    owner.exec("COMMIT;");
    QVERIFY(guarded(nullptr, write));
}

void TestGuard::otherFailuresShowTheirText() {
    QTemporaryDir dir;
    Database db(dir.filePath("x.db"), Database::OpenMode::CreateIfMissing);
    QVERIFY(!guarded(nullptr, [&] { db.exec("SELECT * FROM version;"); }));
    QCOMPARE(
        Prompts::shown().last().text,
        QStringLiteral("Die Datei ist keine Datenbank dieses Programms oder stammt aus einer Version, die "
                       "nicht gelesen werden kann.\r\n\r\nMeldung der Datenbank: no such table: version"));
    // A failure without a sentence of its own shows SQLite's text as it is.
    QVERIFY(!guarded(nullptr, [&] { db.exec("SELEKT 1;"); }));
    QCOMPARE(Prompts::shown().last().text, QStringLiteral("near \"SELEKT\": syntax error"));
}

// Each busy cursor is taken back once, by the scope that set it: a failure
// reported inside the scope leaves it up, an exception leaving the scope
// removes it, and a cursor set elsewhere is not the error handler's to take.
void TestGuard::busyCursorBelongsToItsScope() {
    const auto form = [] {
        const QCursor* c = QApplication::overrideCursor();
        return c ? int(c->shape()) : -1;
    };
    QCOMPARE(form(), -1);
    {
        BusyCursor busy;
        QVERIFY(BusyCursor::aktiv());
        QVERIFY(!guarded(nullptr, [] { throw std::runtime_error("erster Fehler"); }));
        QCOMPARE(Prompts::shown().last().text, QStringLiteral("erster Fehler"));
        QCOMPARE(form(), int(Qt::WaitCursor));
        {
            const BusyCursor::Pause pfeil;
            QCOMPARE(form(), int(Qt::ArrowCursor));
        }
        QCOMPARE(form(), int(Qt::WaitCursor));
    }
    QVERIFY(!BusyCursor::aktiv());
    QCOMPARE(form(), -1);
    {
        const BusyCursor::Pause pfeil; // no busy cursor: nothing to cover
        QCOMPARE(form(), -1);
    }

    try {
        BusyCursor busy(Qt::BusyCursor);
        QCOMPARE(form(), int(Qt::BusyCursor));
        throw std::runtime_error("weg");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(form(), -1);

    QApplication::setOverrideCursor(Qt::BusyCursor);
    QVERIFY(!guarded(nullptr, [] { throw std::runtime_error("zweiter Fehler"); }));
    QCOMPARE(form(), int(Qt::BusyCursor));
    QApplication::restoreOverrideCursor();
    QCOMPARE(form(), -1);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGerman(app);
    TestGuard t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_guard.moc"
