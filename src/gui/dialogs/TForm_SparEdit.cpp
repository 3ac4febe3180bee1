/*
 * Edits the stored data of one savings plan. The fields common to savings plan dialogs come from
 * SparDialog; the constructor adds two more dates and the total saved, connects the buttons and
 * then fills everything from the plan. Saving checks the three dates, gathers all fields into a
 * SparplanEingabe and lets sparplanAendern write it under the id kept from opening.
 */
#include "dialogs/TForm_SparEdit.h"

#include "buch/Session.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "savings/Sparplan.h"
#include "savings/SparplanBefehle.h"
#include "widgets/DecimalEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

TForm_SparEdit::TForm_SparEdit(Session& session, const Sparplan& plan, QWidget* parent)
    : SparDialog(session, QStringLiteral("SparEdit"), QStringLiteral("Sparplan ändern"),
                 QStringLiteral("DateTimePicker1"), true, parent),
      m_id(plan.id) {
    DateTimePicker2 = datumsFeld(QStringLiteral("DateTimePicker2"), this);
    addRow(QStringLiteral("Letzte Ausführung:"), DateTimePicker2);
    DateTimePicker3 = datumsFeld(QStringLiteral("DateTimePicker3"), this);
    addRow(QStringLiteral("Erste Ausführung:"), DateTimePicker3);
    auto* hinweisKeinDatum =
        new QLabel(QStringLiteral("--------->  Kein Datum = 01.01.1980  <---------"), this);
    hinweisKeinDatum->setObjectName(QStringLiteral("LabelSparEditKeinDatum"));
    hinweisKeinDatum->setStyleSheet(QStringLiteral("color: #FF0000;"));
    form()->addRow(QString(), hinweisKeinDatum);

    FloatSpinEditExSparEditBetrag_gesamt =
        new DecimalEdit(QStringLiteral("FloatSpinEditExSparEditBetrag_gesamt"), 2, this);
    FloatSpinEditExSparEditBetrag_gesamt->setPositiveOnLeave(true);
    FloatSpinEditExSparEditBetrag_gesamt->setMinimumWidth(150);
    // The row receives the wrapper of field and unit from mitEinheit, so the label is tied to the
    // field itself by beschriften.
    auto* gesamtLabel = new QLabel(QStringLiteral("Gespart gesamt:"), this);
    beschriften(gesamtLabel, FloatSpinEditExSparEditBetrag_gesamt);
    form()->addRow(gesamtLabel, mitEinheit(FloatSpinEditExSparEditBetrag_gesamt, QStringLiteral("€")));
    // Stands after the added rows and before the connects below, which use m_speichern and
    // m_schliessen.
    baueKnoepfe();
    connect(m_speichern, &QPushButton::clicked, this, &TForm_SparEdit::BitBtnSparEditSpeichernClick);
    connect(m_schliessen, &QPushButton::clicked, this, &TForm_SparEdit::BitBtnSparEditAbbrechenClick);
    beimVerlassen(m_wertpapier, this, [this] { DBLookupComboBoxSparEditWertpapierExit(); });
    // A name picked from the list is looked up at once as well.
    connect(m_wertpapier, &QComboBox::textActivated, this,
            &TForm_SparEdit::DBLookupComboBoxSparEditWertpapierExit);

    // "No date" (empty or 1980-01-01) shows as the pickers' lowest date.
    setzeDatum(m_datum, plan.datumNeu);
    setzeDatum(DateTimePicker2, plan.datumAlt);
    setzeDatum(DateTimePicker3, plan.datumErste);
    // Fills the fields shared through the base class; the total exists only in this dialog and is
    // set separately.
    zeigePlan(plan);
    FloatSpinEditExSparEditBetrag_gesamt->setValue(plan.betragGesamt);
}

void TForm_SparEdit::speichern() {
    // The first date that fails the check ends the save before any field is gathered, and the
    // dialog stays open.
    for (QDateEdit* feld : {m_datum, DateTimePicker2, DateTimePicker3})
        if (!datumPruefen(feld, titel()))
            return;
    SparplanEingabe e;
    e.broker = m_broker->currentText();
    e.wp = m_wertpapier->currentText();
    e.typ = m_typ->text();
    e.isin = m_isin->text();
    e.betrag = m_betrag->value();
    e.betragGesamt = FloatSpinEditExSparEditBetrag_gesamt->value();
    e.intervall = m_intervall->currentText();
    // The dates go in as the pickers show them, so 01.01.1980 is passed on as an ordinary date
    // here and not turned into "no date" by this method.
    e.datumNeu = m_datum->date();
    e.datumAlt = DateTimePicker2->date();
    e.datumErste = DateTimePicker3->date();
    e.tag = m_tag->currentText();
    // e is held by reference and must outlive the write, so the write has to finish within this
    // call. A refusal goes to ablehnen.
    speichernUndSchliessen(
        this, [&] { return sparplanAendern(m_session.db(), m_id, e); },
        [this](SparFehler fehler) { ablehnen(fehler); });
}

} // namespace ww
