/*
 * Lets GUI tests drive real windows from a single thread. A ModalDialog is set up before the click
 * that opens a dialog, and its timers act on that dialog from inside the dialog's own event loop.
 * startGuiTest() and endGuiTest() bracket a test, the latter turning unanswered questions and
 * leftover prepared answers into failures. The waiting helpers spin the event loop up to a limit
 * and return whether the state was reached; the last two functions list visible widgets without a
 * usable accessible name.
 */
#include "GuiHelpers.h"

#include "common/Clock.h"
#include "KursAbfrage.h"
#include "MainWindow.h"
#include "pages/VKPage.h"
#include "Prompts.h"
#include "widgets/DecimalEdit.h"

#include <algorithm>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace ww::test {

// Polls every 5 ms because a dialog's exec() blocks the caller, while timers still fire in its
// nested loop. If no modal dialog appears before the limit, polling just stops and m_seen stays
// false.
ModalDialog::ModalDialog(std::function<void(QDialog*)> act, int timeLimitMs) : m_act(std::move(act)) {
    m_poll.setInterval(5);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
    m_poll.start();
    m_limit.setSingleShot(true);
    QObject::connect(&m_limit, &QTimer::timeout, [this] {
        m_poll.stop();
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // qFail() records the failure but does not return, so the reject() below still runs
            // and frees the blocked test.
            QTest::qFail("a modal dialog was still open at the time limit; closed it", __FILE__, __LINE__);
            open->reject();
        }
    });
    m_limit.start(timeLimitMs);
}

ModalDialog::~ModalDialog() {
    // A dialog the test left open would block whatever comes next.
    if (m_dialog && m_dialog->isVisible())
        m_dialog->reject();
}

void ModalDialog::poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    // Stopped before m_act runs, since the act may spin the event loop and would otherwise be
    // called again. One object therefore serves one dialog; the time limit keeps running during
    // the act.
    m_poll.stop();
    m_dialog = dialog;
    m_seen = true;
    m_act(dialog);
    if (m_dialog && m_dialog->isVisible())
        m_dialog->reject();
    m_limit.stop();
}

void typeKeys(QWidget* field, const QString& text) {
    QVERIFY(field);
    field->setFocus(Qt::MouseFocusReason);
    QVERIFY2(field->hasFocus(), qPrintable(field->objectName()));
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->isEditable())
        combo->lineEdit()->selectAll();
    QTest::keyClicks(field, text);
    // Tab makes the field lose focus, which triggers whatever it does on leaving; the check below
    // fails if focus stayed.
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY2(!field->hasFocus(), qPrintable(field->objectName()));
}

void startGuiTest() {
    Prompts::startScript();
}

void endGuiTest() {
    const QList<Prompts::Shown> unanswered = Prompts::unanswered();
    const int left = Prompts::answersLeft();
    // Script and clock are reset before any failure is reported, so the next test starts fresh
    // even after a failed one.
    Prompts::stopScript();
    Clock::set({});
    for (const Prompts::Shown& q : unanswered)
        QTest::qFail(qPrintable(QStringLiteral("question without a prepared answer: %1 \"%2\": %3")
                                    .arg(q.kind, q.caption, q.text)),
                     __FILE__, __LINE__);
    if (left != 0)
        QTest::qFail(qPrintable(QStringLiteral("%1 prepared answer(s) never asked for").arg(left)), __FILE__,
                     __LINE__);
}

void zeigen(QDialog* d) {
    d->show();
    // Only widgets in the active window get keyboard focus, which typeKeys() insists on.
    QVERIFY(QTest::qWaitForWindowActive(d));
}

bool dialogOffen() {
    QCoreApplication::processEvents();
    const QWidgetList fenster = QApplication::topLevelWidgets();
    return std::any_of(fenster.begin(), fenster.end(),
                       [](const QWidget* w) { return qobject_cast<const QDialog*>(w) && w->isVisible(); });
}

bool gestartet(TForm_main& w) {
    w.TabSheetDepotEnter();
    const bool fertig = QTest::qWaitFor([&] { return !w.session().pruefungAusstehend; }, 15000);
    // The refresh the check's valuation queued.
    QCoreApplication::processEvents();
    return fertig;
}

bool einzahlungErfassen(TForm_main& w, const QString& betrag) {
    // Must exist before the click below, which may not return until the dialog closes. The result
    // only says that the dialog appeared: if saving leaves it open, poll() rejects it and this
    // still returns true.
    ModalDialog dlg([&](QDialog* d) {
        d->findChild<QDateEdit*>("DateEditVKneu")->setDate(QDate(2025, 1, 2));
        d->findChild<QComboBox*>("DBLookupComboBoxVKneuBuchungsart")->setCurrentText("Einzahlung");
        d->findChild<DecimalEdit*>("FloatSpinEditExVKneuBetrag")->setText(betrag);
        d->findChild<QPushButton*>("BitBtnVKneuSpeichern")->click();
    });
    w.vk()->findChild<QPushButton*>("BitBtnVKneu")->click();
    return dlg.seen();
}

bool kurseFertig(const TForm_main& w) {
    // True at once when no query is running, so start the query first.
    return QTest::qWaitFor([&] { return !w.kursAbfrage()->laeuft(); }, 15000);
}

Prompts::Shown letzteMeldung() {
    return Prompts::shown().isEmpty() ? Prompts::Shown{} : Prompts::shown().last();
}

QStringList eingabefelderOhneNamen(QWidget* w, int* anzahl) {
    QStringList ohneNamen;
    *anzahl = 0;
    for (QWidget* f : w->findChildren<QWidget*>()) {
        const bool eingabe = qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f) ||
                             qobject_cast<QDateTimeEdit*>(f) || qobject_cast<QCheckBox*>(f);
        // The inner line edit of a combo box or date field is named by its field.
        if (!eingabe || qobject_cast<QComboBox*>(f->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(f->parentWidget()) || !f->isVisible())
            continue;
        // Lets the caller tell "all fields named" from "no visible field found", as both return an
        // empty list.
        ++*anzahl;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            ohneNamen << f->objectName();
    }
    return ohneNamen;
}

QStringList unbenannteBedienelemente(QWidget* w) {
    QStringList fehlt;
    for (QWidget* f : w->findChildren<QWidget*>()) {
        if (!f->isVisible())
            continue;
        QWidget* eltern = f->parentWidget();
        // Inner parts (the edit of a spin box or combo box, a view's header)
        // are announced with their field.
        const bool inneres = qobject_cast<QComboBox*>(eltern) || qobject_cast<QAbstractSpinBox*>(eltern) ||
                             qobject_cast<QHeaderView*>(f);
        const auto* box = qobject_cast<QCheckBox*>(f);
        // A check box with text takes its name from that, so only one without text counts here.
        // QHeaderView is itself a QAbstractItemView, hence its exclusion through inneres.
        const bool eingabe = qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f) ||
                             qobject_cast<QAbstractSpinBox*>(f) || (box && box->text().isEmpty()) ||
                             qobject_cast<QAbstractItemView*>(f);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f);
        const QString name = a ? a->text(QAccessible::Name) : QString();
        const QString wer =
            QString::fromLatin1(f->metaObject()->className()) + QLatin1Char(' ') + f->objectName();
        if (eingabe && !inneres && name.trimmed().isEmpty())
            fehlt << wer;
        // Only labels with a buddy matter, as their text names another field: "Kurs\nneu" would be
        // listed, the same text without a buddy not.
        const auto* label = qobject_cast<QLabel*>(f);
        if (label && label->buddy() && (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'))))
            fehlt << wer + QStringLiteral(" (Zeilenumbruch im Namen)");
    }
    return fehlt;
}

} // namespace ww::test
