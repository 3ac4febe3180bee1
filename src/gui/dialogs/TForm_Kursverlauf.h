#pragma once

#include <QDialog>

namespace ww {

class Database;
class VerlaufChart;

// "Kursverlauf": the kept prices of one security over the days, as the
// price updates, manual prices, orders and imported prices left them, those
// before a split read in the ratio of the pieces after it.
class TForm_Kursverlauf final : public QDialog {
    Q_OBJECT
public:
    TForm_Kursverlauf(Database& db, const QString& isin, const QString& wertpapier, QWidget* parent);

    VerlaufChart* chart() const { return ChartKursverlauf; }

private:
    VerlaufChart* ChartKursverlauf;
};

// Shows the dialog for a security; nothing without an ISIN.
void kursverlaufZeigen(QWidget* parent, Database& db, const QString& isin, const QString& wertpapier);

} // namespace ww
