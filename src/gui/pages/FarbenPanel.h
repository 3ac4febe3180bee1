#pragma once

#include <QColor>
#include <QHash>
#include <QWidget>

class QComboBox;

namespace ww {

class ColourSwatch;
class Session;

// Colour scheme of all grids and the colour of each security type.
class FarbenPanel final : public QWidget {
    Q_OBJECT
public:
    FarbenPanel(Session& session, QWidget* parent);

    // Sets the combo box from the database and applies that scheme.
    void applyStoredScheme();
    // Fills the seven swatches from wp_typ.
    void loadTypeColours();
    ColourSwatch* swatch(const QString& typ) const { return m_swatches.value(typ); }

public Q_SLOTS:
    void ComboBoxFarbschemaChange();
    void ShapeAktieMouseDown() { chooseTypeColour(QStringLiteral("Aktie")); }
    void ShapeDerivatMouseDown() { chooseTypeColour(QStringLiteral("Derivat")); }
    void ShapeETFMouseDown() { chooseTypeColour(QStringLiteral("ETF")); }
    void ShapeETPMouseDown() { chooseTypeColour(QStringLiteral("ETP")); }
    void ShapeFondMouseDown() { chooseTypeColour(QStringLiteral("Fond")); }
    void ShapeKryptoMouseDown() { chooseTypeColour(QStringLiteral("Krypto")); }
    void ShapeWikiMouseDown() { chooseTypeColour(QStringLiteral("Wikifolio")); }

Q_SIGNALS:
    // The panel changed the book and shows the result already: the page
    // need not read again for it.
    void eigeneAenderungGezeigt();

private:
    // Gives the grids the scheme the combo box shows.
    void schemaAnwenden();
    void chooseTypeColour(const QString& typ);

    Session& m_session;
    QComboBox* ComboBoxFarbschema;
    QHash<QString, ColourSwatch*> m_swatches;
    // The colour dialog opens with the colour last chosen in it.
    QColor m_lastChosen = Qt::black;
};

} // namespace ww
