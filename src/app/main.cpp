#include "German.h"
#include "MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wertwacht"));
    ww::installGerman(app);
    ww::TForm_main window;
    if (window.startFailed())
        return 1;
    window.show();
    return QApplication::exec();
}
