/*
 * Sets up the borrowed state for a panel test with the factory settings already committed, and
 * saves pictures only on request.
 */
#include "PanelSupport.h"

#include <QDir>
#include <QImage>

namespace brevak::test {

PanelFixture::PanelFixture(const char* code, const QString& skinDir)
    : language(code), skins(skinDir)
{
    settings.ApplyFactoryDefaults();
    settings.CommitAppliedCopy();
}

SettingsPanelContext PanelFixture::Context()
{
    // The callback captures this, so the fixture must outlive every panel built from its context.
    return SettingsPanelContext{settings, language, skins, pointer, [this] { ++selectionClears; }};
}

void SaveRender(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("BREVAK_RENDER_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(dir + '/' + name + ".png");
}

}  // namespace brevak::test
