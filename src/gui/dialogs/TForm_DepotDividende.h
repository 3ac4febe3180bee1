#pragma once

#include "dialogs/DialogFrame.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace ww {

class Database;
class DecimalEdit;

// "Dividende buchen" for one depot position: a booking of kind "Dividende"
// on the position's broker account, without validation.
class TForm_DepotDividende final : public DialogFrame {
    Q_OBJECT
public:
    // The plain values of the selected depot row: "Wertpapier", "ISIN" and
    // "Broker/Konto".
    TForm_DepotDividende(Database& db, const QString& wertpapier, const QString& isin, const QString& broker,
                         QWidget* parent);

public Q_SLOTS:
    void BitBtnDepotDivSpeichernClick();
    void BitBtnDepotDivAbbrechenClick() { reject(); }

private:
    Database& m_db;
    QDateEdit* DateEditDepotDiv;
    QLineEdit* EditDepotDivArt;
    QLineEdit* EditDepotDivKonto;
    DecimalEdit* FloatSpinEditExDepotDivBetrag;
    DecimalEdit* FloatSpinEditExDepotDivSteuern;
    QLineEdit* EditDepotDivWP;
    QLineEdit* EditDepotDivISIN;
    QLineEdit* EditDepotDivNotiz;
    QPushButton* BitBtnDepotDivSpeichern;
    QPushButton* BitBtnDepotDivAbbrechen;
};

} // namespace ww
