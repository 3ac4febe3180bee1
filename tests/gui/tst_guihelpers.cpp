#include "GuiHelpers.h"
#include "Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace ww;

// The shared helpers every GUI test relies on to never hang and to notice
// what it did not expect.
class TestGuiHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialogLeftOpenIsClosed();
    void noDialogIsSeenAsNone();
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
    QTest::qWait(30);
    QVERIFY(!dialog.seen());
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
