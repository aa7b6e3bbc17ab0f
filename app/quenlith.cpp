// The program entry. The window comes next; for now the program only starts
// the application and ends with code 0.

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlith"));
    return 0;
}
