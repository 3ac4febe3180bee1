#pragma once

#include "db/Schema.h"
#include "Prompts.h"
#include "widgets/DecimalEdit.h"

#include <functional>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

class QWidget;

namespace ww {
class TForm_main;
}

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

// Drives the next modal dialog without ever hanging a test: create it before
// the click that opens the dialog. Once the dialog is open, act runs on it;
// afterwards the dialog is rejected if act left it open, also when a check
// inside act failed. A dialog still open after the time limit is rejected and
// reported. seen() tells whether a dialog came at all.
//
//     test::ModalDialog dialog([&](QDialog* d) { ... });
//     button->click();
//     QVERIFY(dialog.seen());
class ModalDialog final {
public:
    explicit ModalDialog(std::function<void(QDialog*)> act, int timeLimitMs = 10000);
    ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;
    bool seen() const { return m_seen; }

private:
    void poll();
    std::function<void(QDialog*)> m_act;
    QTimer m_poll;
    QTimer m_limit;
    QPointer<QDialog> m_dialog;
    bool m_seen = false;
};

// Types text into a field as keys, replacing what it held, and leaves it
// with Tab, as a user does. Fails the test when the field cannot take focus.
void typeKeys(QWidget* field, const QString& text);

// The control of that name in a dialog; stops the test run when there is none.
template <class T = DecimalEdit> T* feld(QWidget* d, const QString& name) {
    T* w = d->findChild<T*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// Shows a dialog without its own event loop and waits until it is active.
void zeigen(QDialog* d);

// Lets the events already due run (a dialog opened by a zero timer included)
// and tells whether a dialog is open now; with ModalDialog::seen() a test
// shows that an action opened none, without sleeping.
bool dialogOffen();
// The window's start as the program's own: the depot page entered (its
// password gate passed), then the check and backup copy behind the window
// waited for and what follows it (writing opens, the valuation, the page in
// front reading again). False when the check did not end in time.
bool gestartet(TForm_main& w);

// A deposit of betrag on 02.01.2025 through "Neu" of the bookings page, as
// the user makes it; false when no dialog came.
bool einzahlungErfassen(TForm_main& w, const QString& betrag);

// Waits until the main window's price update has ended: stored, page refilled, failures reported.
bool kurseFertig(const TForm_main& w);

// The last message or question Prompts recorded; empty when none.
Prompts::Shown letzteMeldung();

// The visible input fields of w (line edits, combo and date fields, check
// boxes; not the inner edits of a combo or spin box) whose accessible name is
// empty; *anzahl receives how many fields there are.
QStringList eingabefelderOhneNamen(QWidget* w, int* anzahl);

// What a screen reader could not announce among the visible widgets of w: an
// input (line edit, combo box, spin box or date field, check box without
// text) or a grid (any item view but a header) without an accessible name (a
// buddy caption counts), and a caption whose name keeps a line break. One
// line each, "Klasse objectName".
QStringList unbenannteBedienelemente(QWidget* w);

// The shared init() and cleanup() of GUI tests: init starts the Prompts
// script; cleanup fails the test on a question that had no prepared answer or
// an answer nobody asked for, and returns the clock to real time.
void startGuiTest();
void endGuiTest();

} // namespace ww::test
