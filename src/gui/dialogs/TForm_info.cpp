/*
 * Shows the about box and opens the web page or a new mail through the desktop's default programs.
 * LinkLabel turns mouse and keyboard input into one clicked() signal, which TForm_info connects to
 * its two link handlers. The constructor builds the labels empty, FormCreate() fills in version,
 * date and system, and the window size is fixed after that.
 */
#include "dialogs/TForm_info.h"

#include "common/Formats.h"
#include "info/Programminfo.h"
#include "widgets/Fett.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace ww {

LinkLabel::LinkLabel(const QString& objectName, const QString& text, QWidget* parent) : QLabel(text, parent) {
    setObjectName(objectName);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("color: #0000ff; text-decoration: underline;"));
    setCursor(Qt::PointingHandCursor);
    // Reachable by keyboard too: Tab to it, Enter or Space opens it.
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The label keeps receiving the mouse while the button is down, so the release can lie outside
    // it. Testing the position lets the user cancel a click by dragging off the label before
    // letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    // Key_Return is the main key and Key_Enter the one on the number pad. Returning here keeps the
    // event from the base class, which would let it travel on to the dialog, where Enter presses
    // the default button and closes the box.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

// The flags give a dialog of fixed size with a title and a close button.
TForm_info::TForm_info(const InternetEinstellungen& internet, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint),
      m_internet(internet) {
    setObjectName(QStringLiteral("Form_info"));
    setWindowTitle(QStringLiteral("Wertwacht"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QGroupBox(this);
    auto* inner = new QVBoxLayout(panel);

    auto* LabelVersion1 = new QLabel(QStringLiteral("Wertwacht"), panel);
    LabelVersion1->setObjectName(QStringLiteral("LabelVersion1"));
    QFont big = LabelVersion1->font();
    // Scales from the label's own font, so the heading follows the user's font size: 10 points
    // become 18.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    LabelVersion1->setFont(big);
    inner->addWidget(LabelVersion1);

    auto* top = new QHBoxLayout;
    auto* lines = new QGridLayout;
    // Builds one row, a bold caption on the left and an empty value on the right, and returns the
    // value label so that FormCreate() can fill it later.
    const auto line = [panel, lines](int row, const char* captionName, const QString& caption,
                                     const char* valueName) {
        auto* c = new QLabel(caption, panel);
        c->setObjectName(QString::fromLatin1(captionName));
        setBold(c);
        auto* v = new QLabel(panel);
        v->setObjectName(QString::fromLatin1(valueName));
        // Lets the user mark and copy the value, for instance the version.
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        c->setBuddy(v);
        lines->addWidget(c, row, 0);
        lines->addWidget(v, row, 1);
        return v;
    };
    Label2Version = line(0, "LabelVersion", QStringLiteral("Version:"), "Label2Version");
    Label2Erstellt = line(1, "LabelErstellt", QStringLiteral("Erstellt am:"), "Label2Erstellt");
    Label2OS = line(2, "LabelOS", QStringLiteral("System:"), "Label2OS");
    top->addLayout(lines);
    top->addStretch();
    auto* Image = new QLabel(panel);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setPixmap(QIcon(QStringLiteral(":/wertwacht.svg")).pixmap(64, 64));
    top->addWidget(Image);
    inner->addLayout(top);

    StaticTextURL = new LinkLabel(QStringLiteral("StaticTextURL"), m_internet.webUrl, panel);
    StaticTextEmail = new LinkLabel(QStringLiteral("StaticTextEmail"), m_internet.mail, panel);
    inner->addWidget(StaticTextURL);
    inner->addWidget(StaticTextEmail);
    layout->addWidget(panel);

    BitBtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    // Enter presses this button, unless a focused link takes the key first.
    BitBtnOK->setDefault(true);
    layout->addWidget(BitBtnOK, 0, Qt::AlignCenter);

    connect(StaticTextURL, &LinkLabel::clicked, this, &TForm_info::StaticTextURLClick);
    connect(StaticTextEmail, &LinkLabel::clicked, this, &TForm_info::StaticTextEmailClick);
    connect(BitBtnOK, &QPushButton::clicked, this, &TForm_info::BitBtnOKClick);
    // The texts have to be in place before the size is fixed. Measured earlier, sizeHint() would
    // reckon with empty value labels and longer texts could be cut off.
    FormCreate();
    setFixedSize(sizeHint());
}

void TForm_info::FormCreate() {
    Label2Version->setText(programmVersion());
    Label2Erstellt->setText(formatDate(erstellungsDatum()));
    Label2OS->setText(plattformText());
}

void TForm_info::StaticTextURLClick() {
    QDesktopServices::openUrl(QUrl(m_internet.webUrl));
}

void TForm_info::StaticTextEmailClick() {
    // The address is put together from parts so that QUrl and QUrlQuery do the encoding. The
    // result has the form mailto:address?subject=Wertwacht%20(Programm), with the blank in the
    // subject escaped.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(m_internet.mail);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Wertwacht (Programm)"));
    url.setQuery(query);
    QDesktopServices::openUrl(url);
}

void TForm_info::BitBtnOKClick() {
    accept();
}

} // namespace ww
