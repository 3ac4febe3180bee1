/*
 * Books one execution of a savings plan. The plan's own data is shown read-only; the user enters
 * date, quantity, rate and fees, and the amount follows from quantity and rate when either field
 * is left. Saving passes the entries with the plan's id to sparplanAusfuehren, whose result can
 * carry a refusal of the plan or of the buy, and the handler chooses message and focus by which of
 * them is set.
 */
#include "dialogs/TForm_SparExec.h"

#include "buch/Session.h"
#include "common/Formats.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "Prompts.h"
#include "savings/SparFehler.h"
#include "savings/SparplanAusfuehrung.h"
#include "widgets/DecimalEdit.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

namespace {

// Shared by the window caption, the date check and the messages, so they carry the same title.
const QString kTitel = QStringLiteral("Sparplan ausführen");

// Shows a value of the plan that cannot be changed here; the forbidden cursor makes this visible
// on hovering.
QLineEdit* anzeige(const QString& objectName, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    nurLesen(edit);
    edit->setCursor(Qt::ForbiddenCursor);
    edit->setMinimumWidth(300);
    return edit;
}

} // namespace

// An execution refuses for the plan or for the booking of its buy.
bool abgelehnt(const SparAusfuehrungErgebnis& ergebnis) {
    // The two error fields are independent, and one of them is enough for a refusal. Only with
    // both at Keiner did the execution go through.
    return ergebnis.fehler != SparFehler::Keiner || ergebnis.kaufFehler != Eingabefehler::Keiner;
}

TForm_SparExec::TForm_SparExec(Session& session, const Sparplan& plan, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_SparExec"), kTitel, parent), m_session(session), m_plan(plan) {
    festeGroesse();

    DateTimePicker = datumZeitFeld(this, 2099);
    DateTimePicker->setObjectName(QStringLiteral("DateTimePicker"));
    // The scheduled date at midnight; a plan without one starts at the lowest date.
    setzeDatumZeit(DateTimePicker, QDateTime(plan.datumNeu, QTime(0, 0)));
    addRow(QStringLiteral("Datum:"), DateTimePicker);

    EditSparExecBroker = anzeige(QStringLiteral("EditSparExecBroker"), plan.broker, this);
    addRow(QStringLiteral("Broker:"), EditSparExecBroker);
    EditSparExecWertpapier = anzeige(QStringLiteral("EditSparExecWertpapier"), plan.wp, this);
    addRow(QStringLiteral("Wertpapier:"), EditSparExecWertpapier);
    EditSparExecISIN = anzeige(QStringLiteral("EditSparExecISIN"), plan.isin, this);
    addRow(QStringLiteral("ISIN:"), EditSparExecISIN);
    EditSparExecTyp = anzeige(QStringLiteral("EditSparExecTyp"), plan.typ, this);
    addRow(QStringLiteral("Typ:"), EditSparExecTyp);
    EditSparExecIntervall = anzeige(QStringLiteral("EditSparExecIntervall"), plan.intervall, this);
    addRow(QStringLiteral("Intervall:"), EditSparExecIntervall);

    // Gives each number field its start value 0 and its row. The label is tied to the field
    // itself, because the form gets the wrapper that also holds the unit.
    const auto feld = [this](DecimalEdit* f, const QString& label, const QString& einheit) {
        f->setValue(0);
        f->setMinimumWidth(150);
        auto* l = new QLabel(label, this);
        beschriften(l, f);
        form()->addRow(l, mitEinheit(f, einheit));
    };
    FloatSpinEditExSparExecBetrag = new DecimalEdit(QStringLiteral("FloatSpinEditExSparExecBetrag"), 2, this);
    nurLesen(FloatSpinEditExSparExecBetrag);
    feld(FloatSpinEditExSparExecBetrag, QStringLiteral("Betrag:"), QStringLiteral("€"));
    // The decimals can be fixed once, since the type comes from the plan and is read-only in this
    // dialog.
    FloatSpinEditExSparExecStueck =
        new DecimalEdit(QStringLiteral("FloatSpinEditExSparExecStueck"), quantityDecimals(plan.typ), this);
    feld(FloatSpinEditExSparExecStueck, QStringLiteral("Stück:"), QString());
    FloatSpinEditExSparExecKurs = new DecimalEdit(QStringLiteral("FloatSpinEditExSparExecKurs"), 5, this);
    feld(FloatSpinEditExSparExecKurs, QStringLiteral("Kurs:"), QStringLiteral("€"));
    FloatSpinEditExSparExecGebuehren =
        new DecimalEdit(QStringLiteral("FloatSpinEditExSparExecGebuehren"), 2, this);
    FloatSpinEditExSparExecGebuehren->setPositiveOnLeave(true);
    feld(FloatSpinEditExSparExecGebuehren, QStringLiteral("Gebühren:"), QStringLiteral("€"));

    BitBtnSparExecSpeichern = saveButton(QStringLiteral("BitBtnSparExecSpeichern"));
    BitBtnSparExecAbbrechen = closeButton(QStringLiteral("BitBtnSparExecAbbrechen"));
    connect(BitBtnSparExecAbbrechen, &QPushButton::clicked, this,
            &TForm_SparExec::BitBtnSparExecAbbrechenClick);
    connect(BitBtnSparExecSpeichern, &QPushButton::clicked, this,
            &TForm_SparExec::BitBtnSparExecSpeichernClick);
    // Only quantity and rate feed the amount, so the fee field has no handler and fees are never
    // part of the amount shown.
    beimVerlassen(FloatSpinEditExSparExecStueck, this, [this] { FloatSpinEditExSparExecStueckExit(); });
    beimVerlassen(FloatSpinEditExSparExecKurs, this, [this] { FloatSpinEditExSparExecKursExit(); });
    FloatSpinEditExSparExecStueck->setFocus();
}

// A quantity of 0 leaves the amount untouched. With Kurs 25 entered first, Betrag stays at its
// start value 0; once Stück is 2, leaving that field sets it to sparPreis(2, 25, type of the
// plan).
void TForm_SparExec::betragNachrechnen() {
    const double s = FloatSpinEditExSparExecStueck->value();
    if (s != 0)
        FloatSpinEditExSparExecBetrag->setValue(
            sparPreis(s, FloatSpinEditExSparExecKurs->value(), m_plan.typ));
}

void TForm_SparExec::BitBtnSparExecSpeichernClick() {
    if (!datumPruefen(DateTimePicker, kTitel))
        return;
    SparAusfuehrung a;
    // The plan is named by its id alone; its broker, security and type are not passed along from
    // the fields.
    a.planId = m_plan.id;
    a.datum = DateTimePicker->dateTime();
    a.stueck = FloatSpinEditExSparExecStueck->value();
    a.kurs = FloatSpinEditExSparExecKurs->value();
    // Booked as the amount field shows it; saving does not recompute it.
    a.preis = FloatSpinEditExSparExecBetrag->value();
    a.gebuehr = FloatSpinEditExSparExecGebuehren->value();
    speichernUndSchliessen(
        this, [&] { return sparplanAusfuehren(m_session.db(), a); },
        [this](const SparAusfuehrungErgebnis& ergebnis) {
            // Runs for a refusal, so no error of the plan means that kaufFehler holds the reason.
            // This has to be decided first, as the text for the plan's error would say nothing
            // about the buy.
            if (ergebnis.fehler == SparFehler::Keiner) {
                Prompts::info(this, kTitel, eingabefehlerText(ergebnis.kaufFehler));
                fokusMitAuswahl(FloatSpinEditExSparExecStueck);
                return;
            }
            Prompts::info(this, kTitel, sparFehlerText(ergebnis.fehler));
            // A wrong rate or quantity can be corrected, so the field gets the focus and saving
            // stays possible. For other plan errors no entry in this dialog would help, and the
            // button is switched off.
            if (ergebnis.fehler == SparFehler::KursNichtPositiv)
                fokusMitAuswahl(FloatSpinEditExSparExecKurs);
            else if (ergebnis.fehler == SparFehler::StueckNichtPositiv)
                fokusMitAuswahl(FloatSpinEditExSparExecStueck);
            else
                BitBtnSparExecSpeichern->setEnabled(false); // the plan cannot be executed as it stands
        });
}

} // namespace ww
