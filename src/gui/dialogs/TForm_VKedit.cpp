/*
 * Lets the user change a stored booking and writes it back under its id. The constructor fills the
 * fields of VKDialog from the booking, colours the amount and connects the handlers last. The id
 * travels in a hidden label: buchungsId() reads it back when the base collects the fields, and
 * schreiben() does the update once the base has validated them.
 */
#include "dialogs/TForm_VKedit.h"

#include "accounts/Buchungen.h"
#include "dialogs/DialogFelder.h"
#include "widgets/DecimalEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

TForm_VKedit::TForm_VKedit(Session& session, const Buchung& buchung, QWidget* parent)
    : VKDialog(session, BuchungsDialog::Bearbeiten, QStringLiteral("Form_VKedit"),
               {QStringLiteral("DateEditVKedit"), QStringLiteral("DBLookupComboBoxVKeditBuchungsart"),
                QStringLiteral("DBLookupComboBoxVKeditKonto"), QStringLiteral("FloatSpinEditExVKeditBetrag"),
                QStringLiteral("FloatSpinEditExVKeditSteuern"),
                QStringLiteral("DBLookupComboBoxVKeditWertpapier"), QStringLiteral("EditVKeditISIN"),
                QStringLiteral("EditVKeditNotiz"), QStringLiteral("BitBtnVKeditSpeichern"),
                QStringLiteral("BitBtnVKeditAbbrechen")},
               parent) {
    // The hidden label is where this dialog keeps the id, so its text has to stay a plain decimal
    // number for buchungsId() to parse.
    LabelID = new QLabel(QString::number(buchung.id), this);
    LabelID->setObjectName(QStringLiteral("LabelID"));
    LabelID->hide();

    // Prefilled before the handlers are connected: the stored values stay as
    // they are until the user changes something.
    setzeDatum(m_datum, buchung.datumAlsDatum());
    waehle(m_buchungsart, buchung.buchungsart);
    waehle(m_konto, buchung.kontoname);
    m_betrag->setValue(buchung.betrag);
    m_steuern->setValue(buchung.steuern);
    // A name missing from the list gives index -1. The edit text set next still shows the stored
    // name, so unlike with waehle() no entry has to be added.
    m_wertpapier->setCurrentIndex(
        m_wertpapier->findText(buchung.wertpapier, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_wertpapier->setEditText(buchung.wertpapier);
    m_isin->setText(buchung.isin);
    m_notiz->setText(buchung.notiz);
    // Has to follow setting the amount, because the colour is taken from the value in the field.
    FormShow();

    connect(m_betrag, &DecimalEdit::left, this, &TForm_VKedit::FloatSpinEditExVKeditBetragExit);
    connect(m_buchungsart, &QComboBox::currentIndexChanged, this,
            &TForm_VKedit::DBLookupComboBoxVKeditBuchungsartChange);
    connect(m_steuern, &DecimalEdit::left, this, &TForm_VKedit::FloatSpinEditExVKeditSteuernExit);
    connect(this, &VKDialog::wertpapierVerlassen, this, &TForm_VKedit::DBLookupComboBoxVKeditWertpapierExit);
    connect(m_speichern, &QPushButton::clicked, this, &TForm_VKedit::BitBtnVKeditSpeichernClick);
    connect(m_schliessen, &QPushButton::clicked, this, &TForm_VKedit::BitBtnVKeditAbbrechenClick);
}

qint64 TForm_VKedit::buchungsId() const {
    return LabelID->text().toLongLong();
}

BuchungsFehler TForm_VKedit::schreiben(Database& db, const Buchung& b) {
    if (buchungBearbeiten(db, b))
        return BuchungsFehler::Keiner;
    // A false from buchungBearbeiten() does not say why. The amounts are checked again to find the
    // reason: if they are in order, the row is taken to be gone and BuchungFehlt is reported,
    // which makes ablehnen() switch off the save button.
    const BuchungsFehler betraege = pruefeBuchungsBetraege(b);
    return betraege != BuchungsFehler::Keiner ? betraege : BuchungsFehler::BuchungFehlt;
}

} // namespace ww
