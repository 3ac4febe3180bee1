#pragma once

#include "common/Eingabefehler.h"

#include <functional>
#include <QDialog>

class QLabel;
class QPushButton;

namespace ww {

class Database;
class DecimalEdit;

// The two small dialogs of a depot row: a price or a stop-loss level with
// four decimals, a negative entry taken as positive, stored on "OK".
class DepotWertEingabe : public QDialog {
    Q_OBJECT
public:
    DecimalEdit* field() const { return m_field; }
    void setId(qint64 id);
    qint64 id() const;

protected:
    DepotWertEingabe(Database& db, const QString& objectName, const QString& caption,
                     const QString& fieldName, const QString& buttonName, QWidget* parent);
    Database& db() { return m_db; }
    QPushButton* okButton() const { return m_ok; }
    // The entered value with its sign dropped.
    double enteredValue() const;
    // Runs the write; closes on success, shows a refusal and keeps the field.
    void speichern(const std::function<Eingabefehler()>& schreiben);

private:
    Database& m_db;
    DecimalEdit* m_field;
    QPushButton* m_ok;
    QLabel* LabelID;
};

class TForm_DepotKurseingabe final : public DepotWertEingabe {
    Q_OBJECT
public:
    TForm_DepotKurseingabe(Database& db, QWidget* parent);
public Q_SLOTS:
    void BitBtnDepotKurseingabeClick();
};

class TForm_DepotSLeingabe final : public DepotWertEingabe {
    Q_OBJECT
public:
    TForm_DepotSLeingabe(Database& db, QWidget* parent);
public Q_SLOTS:
    void BitBtnDepotSLeingabeClick();
};

} // namespace ww
