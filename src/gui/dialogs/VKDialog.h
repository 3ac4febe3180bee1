#pragma once

#include "accounts/Buchung.h"
#include "dialogs/DialogFrame.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace ww {

class Database;
class DecimalEdit;
class Session;

// The control names of one booking dialog.
struct VKFeldNamen {
    QString datum;
    QString buchungsart;
    QString konto;
    QString betrag;
    QString steuern;
    QString wertpapier;
    QString isin;
    QString notiz;
    QString speichern;
    QString schliessen;
};

// What "Neue Buchung erstellen" and "Buchung bearbeiten" share: the fields,
// the sign rule on the amount, positive taxes, the security lookup, and the
// validation before the one write.
class VKDialog : public DialogFrame {
    Q_OBJECT
public:
    // The booking as the fields show it.
    Buchung buchung() const;

Q_SIGNALS:
    // The security combo box lost the focus (or an entry was picked).
    void wertpapierVerlassen();

protected:
    VKDialog(Session& session, BuchungsDialog art, const QString& objectName, const VKFeldNamen& namen,
             QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The handlers both dialogs run under their own names.
    void betragExit();
    void steuernExit();
    void wertpapierExit();
    void speichern();
    // A refusal with the dialog's caption; the field at fault gets the focus.
    void ablehnen(BuchungsFehler fehler);
    // Colours the amount: red below zero, black otherwise.
    void zeigeBetragFarbe();
    // Chooses the entry text; a stored text that is no longer in the list is
    // added, so that saving does not silently drop it.
    static void waehle(QComboBox* combo, const QString& text);
    // The one write of the dialog; what core refused, or Keiner. May throw DbError.
    virtual BuchungsFehler schreiben(Database& db, const Buchung& b) = 0;
    virtual qint64 buchungsId() const { return 0; }

    Session& m_session;
    const BuchungsDialog m_art;
    QDateEdit* m_datum;
    QComboBox* m_buchungsart;
    QComboBox* m_konto;
    DecimalEdit* m_betrag;
    DecimalEdit* m_steuern;
    QComboBox* m_wertpapier;
    QLineEdit* m_isin;
    QLineEdit* m_notiz;
    QPushButton* m_speichern;
    QPushButton* m_schliessen;
};

} // namespace ww
