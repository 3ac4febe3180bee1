#include "GuiHelpers.h"
#include "HttpTestServer.h"
#include "MainWindow.h"
#include "Prompts.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace ww;

namespace {

// What assistive technology reads from a label: the tags too when the label shows plain text.
QString vorgelesen(QLabel* label) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
    return a ? a->text(QAccessible::Name) : QString();
}

// A message box's text shown literally, tags and all.
void wortwoertlich(QDialog* d, const QString& text) {
    auto* box = qobject_cast<QMessageBox*>(d);
    QVERIFY(box);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), text);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(vorgelesen(label), text);
}

} // namespace

class TestPrompts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The boxes are really shown here: no script.
    void init() {
        test::startGuiTest();
        Prompts::stopScript();
    }
    void cleanup() { test::endGuiTest(); }
    void textNieAlsMarkup_data();
    void textNieAlsMarkup();
    void versionsantwortWoertlich();
};

void TestPrompts::textNieAlsMarkup_data() {
    QTest::addColumn<QString>("art");
    for (const char* art : {"info", "error", "warning", "ask", "confirm", "text"})
        QTest::newRow(art) << QString::fromLatin1(art);
}

// Markup in a message (a server's answer, a name from a file) is shown as it stands.
void TestPrompts::textNieAlsMarkup() {
    QFETCH(QString, art);
    const QString text = QStringLiteral("<h1>Wartung</h1><p>Der Rest der Meldung</p>");
    test::ModalDialog dialog([&](QDialog* d) {
        if (art != "text") {
            wortwoertlich(d, text);
            return;
        }
        auto* eingabe = qobject_cast<QInputDialog*>(d);
        QVERIFY(eingabe);
        QCOMPARE(eingabe->labelText(), text);
        const QList<QLabel*> labels = eingabe->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0]->textFormat(), Qt::PlainText);
        QCOMPARE(vorgelesen(labels[0]), text);
    });
    const QString titel = QStringLiteral("Wertwacht");
    if (art == "info")
        Prompts::info(nullptr, titel, text);
    else if (art == "error")
        Prompts::error(nullptr, titel, text);
    else if (art == "warning")
        Prompts::warning(nullptr, titel, text);
    else if (art == "ask")
        Prompts::ask(nullptr, titel, text);
    else if (art == "confirm")
        Prompts::confirm(nullptr, titel, text);
    else {
        QString wert;
        Prompts::text(nullptr, titel, text, &wert);
    }
    QVERIFY(dialog.seen());
}

// A maintenance page where the version should be: its first characters, on
// one line, literally in the box, and the rest of the message stays.
void TestPrompts::versionsantwortWoertlich() {
    test::DataFolder data;
    test::HttpTestServer server;
    server.setze("/downloads/version.txt",
                 {200,
                  "<!DOCTYPE html>\r\n<html><head><title>Wartung</title></head>\r\n<body><h1>Wartung</h1>"
                  "<p>Bitte später noch einmal.</p></body></html>\r\n"});
    QFile ini(data.dir.filePath("ww.ini"));
    QVERIFY(ini.open(QIODevice::Append));
    ini.write(("[Internet]\r\nUpdateURL=" + server.url() + "\r\n").toUtf8());
    ini.close();
    TForm_main w;
    QVERIFY(!w.startFailed());
    QVERIFY(test::gestartet(w));
    test::ModalDialog dialog([](QDialog* d) {
        wortwoertlich(d,
                      QStringLiteral("Die Versionsangabe des Servers (\"<!DOCTYPE html> <html><head><title>"
                                     "Wartung</title></head> <body><h1>Wartung</h1…\") ist keine "
                                     "Versionsnummer. Bitte versuchen Sie es später noch einmal."));
    });
    w.findChild<QAction*>(QStringLiteral("Menu_Updates"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.seen(), 10000);
}

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
