/*
 * Enters a new booking through the fields of VKDialog. The constructor sets the presets through
 * FormShow() before it connects the handlers, so they do not react to the presets. After that the
 * base runs the sign rule, the security lookup and the validation, and calls schreiben() here for
 * the insert.
 */
#include "dialogs/TForm_VKneu.h"

#include "accounts/Buchungen.h"
#include "buch/Session.h"
#include "common/Clock.h"
#include "dialogs/DialogFelder.h"
#include "widgets/DecimalEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

TForm_VKneu::TForm_VKneu(Session& session, QWidget* parent)
    : VKDialog(session, BuchungsDialog::Neu, QStringLiteral("Form_VKneu"),
               {QStringLiteral("DateEditVKneu"), QStringLiteral("DBLookupComboBoxVKneuBuchungsart"),
                QStringLiteral("DBLookupComboBoxVKneuKonto"), QStringLiteral("FloatSpinEditExVKneuBetrag"),
                QStringLiteral("FloatSpinEditExVKneuSteuern"),
                QStringLiteral("DBLookupComboBoxVKneuWertpapier"), QStringLiteral("EditVKneuISIN"),
                QStringLiteral("EditVKneuNotiz"), QStringLiteral("BitBtnVKneuSpeichern"),
                QStringLiteral("BitBtnVKneuAbbrechen")},
               parent) {
    // The dialog is built afresh for every use, so its presets are set here.
    FormShow();
    connect(m_betrag, &DecimalEdit::left, this, &TForm_VKneu::FloatSpinEditExVKneuBetragExit);
    connect(m_buchungsart, &QComboBox::currentIndexChanged, this,
            &TForm_VKneu::DBLookupComboBoxVKneuBuchungsartChange);
    connect(m_steuern, &DecimalEdit::left, this, &TForm_VKneu::FloatSpinEditExVKneuSteuernExit);
    connect(this, &VKDialog::wertpapierVerlassen, this, &TForm_VKneu::DBLookupComboBoxVKneuWertpapierExit);
    connect(m_speichern, &QPushButton::clicked, this, &TForm_VKneu::BitBtnVKneuSpeichernClick);
    connect(m_schliessen, &QPushButton::clicked, this, &TForm_VKneu::BitBtnVKneuAbbrechenClick);
}

void TForm_VKneu::FormShow() {
    setzeDatum(m_datum, Clock::today());
    m_buchungsart->setCurrentIndex(-1);
    // waehle() adds a standard broker that is missing from the list; an empty one is not added and
    // leaves the account unchosen.
    waehle(m_konto, m_session.standardBroker);
    m_betrag->setValue(0);
    m_steuern->setValue(0);
    // Colours by the value now in the field, so it comes after the amount is reset to 0.
    zeigeBetragFarbe();
    m_isin->clear();
    m_wertpapier->setCurrentIndex(-1);
    m_wertpapier->clearEditText();
    m_notiz->clear();
}

BuchungsFehler TForm_VKneu::schreiben(Database& db, const Buchung& b) {
    // A result other than 0 from buchungNeuErfassen() means success. A 0 carries no reason, so the
    // reason is taken from checking the amounts again. The id in b is 0 here, since this class
    // keeps the base's buchungsId().
    return buchungNeuErfassen(db, b) != 0 ? BuchungsFehler::Keiner : pruefeBuchungsBetraege(b);
}

} // namespace ww
