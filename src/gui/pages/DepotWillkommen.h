#pragma once

#include <QFrame>

class QPushButton;

namespace ww {

// The greeting the depot page shows on a book that holds nothing yet: a few
// words and the three ways to begin. Nothing of it is stored in the book.
class DepotWillkommen final : public QFrame {
    Q_OBJECT
public:
    explicit DepotWillkommen(QWidget* parent);

Q_SIGNALS:
    void brokerAnlegen();
    void beispieldepotOeffnen();
    void depotImportieren();

private:
    QPushButton* BitBtnBrokerAnlegen;
    QPushButton* BitBtnBeispieldepot;
    QPushButton* BitBtnDepotImport;
};

} // namespace ww
