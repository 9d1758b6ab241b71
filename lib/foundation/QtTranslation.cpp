#include "lib/foundation/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const QString TranslatorName = QStringLiteral("qtbase_de");

} // namespace

bool installGermanQtTranslation()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    if (app->findChild<QTranslator *>(TranslatorName, Qt::FindDirectChildrenOnly))
        return true;
    // Owned by the application, so it lives exactly as long as the texts it translates.
    auto *translator = new QTranslator(app);
    translator->setObjectName(TranslatorName);
    if (!translator->load(TranslatorName, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
