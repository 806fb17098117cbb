// Turns the README into the HTML page that the program's Help menu opens.
// Usage: brevak-readme2html README.md OUT.html
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv)
{
    // QTextDocument relies on the GUI module's fonts, so the application object has to exist
    // first.
    QGuiApplication app(argc, argv);
    // Wrong usage exits with 2, a file that cannot be read or written with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s README.md OUT.html\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(in.errorString()));
        return 1;
    }
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(in.readAll()));
    document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Brevak"));
    QFile out(QString::fromLocal8Bit(argv[2]));
    // The write is tried only after a successful open; either failure leaves its reason in
    // out.errorString().
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(document.toHtml().toUtf8()) < 0) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
