#include "GuiHelpers.h"
#include "Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace ww;

// The shared helpers every GUI test relies on to never hang and to notice
// what it did not expect.
class TestGuiHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialogLeftOpenIsClosed();
    void noDialogIsSeenAsNone();
    void dialogOpenedLaterIsOpen();
    void typeKeysReplacesAndLeaves();
    void unansweredQuestionIsRecorded();
};

void TestGuiHelpers::dialogLeftOpenIsClosed() {
    QDialog d;
    bool ran = false;
    test::ModalDialog dialog([&](QDialog* open) {
        ran = open == &d;
        // Leaves the dialog open, as a failed check inside would.
    });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QVERIFY(ran);
    QVERIFY(dialog.seen());
}

void TestGuiHelpers::noDialogIsSeenAsNone() {
    test::ModalDialog dialog([](QDialog*) {});
    // A dialog shown without being modal is none to drive.
    QDialog ohneModal;
    ohneModal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ohneModal));
    // A timer of the poll's interval, started after it, fires after it: three
    // of its ticks mean the poll has looked at least twice.
    int takte = 0;
    QTimer takt;
    takt.setInterval(5);
    QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
    takt.start();
    QVERIFY(QTest::qWaitFor([&] { return takte >= 3; }));
    QVERIFY(!dialog.seen());
}

void TestGuiHelpers::dialogOpenedLaterIsOpen() {
    QVERIFY(!test::dialogOffen());
    // Opened without its own event loop, one turn of the loop later.
    QDialog d;
    QTimer::singleShot(0, &d, &QDialog::show);
    QVERIFY(test::dialogOffen());
    d.hide();
    QVERIFY(!test::dialogOffen());
}

void TestGuiHelpers::typeKeysReplacesAndLeaves() {
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* a = new QLineEdit(QStringLiteral("alt"), &w);
    auto* b = new QLineEdit(&w);
    layout->addWidget(a);
    layout->addWidget(b);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    test::typeKeys(a, QStringLiteral("neu"));
    QCOMPARE(a->text(), QStringLiteral("neu"));
    QVERIFY(b->hasFocus());
}

void TestGuiHelpers::unansweredQuestionIsRecorded() {
    Prompts::startScript({true});
    QVERIFY(Prompts::ask(nullptr, QStringLiteral("Wertwacht"), QStringLiteral("Erste?")));
    QVERIFY(!Prompts::ask(nullptr, QStringLiteral("Wertwacht"), QStringLiteral("Zweite?")));
    QCOMPARE(Prompts::unanswered().size(), 1);
    QCOMPARE(Prompts::unanswered()[0].text, QStringLiteral("Zweite?"));
    Prompts::startScript({true, false});
    Prompts::ask(nullptr, QStringLiteral("Wertwacht"), QStringLiteral("Eine?"));
    QCOMPARE(Prompts::answersLeft(), 1);
    Prompts::stopScript();
}

QTEST_MAIN(TestGuiHelpers)
#include "tst_guihelpers.moc"
