/*
 * Registers two windows with the screenshot registry under their class names, each built by a
 * factory: the main window filled with the sample project, its first item selected and sized 900
 * by 640, and the project-information dialog holding the sample information. The main window's
 * factory captures the plug-in and the configuration by reference.
 */
#include "DeskScreenshots.h"

#include "DeskWindow.h"
#include "ProjectInfoDialog.h"
#include "SampleProject.h"

#include "platform/Screenshots.h"

#include <QTreeView>

namespace tarvik::desk {

void registerDeskScreenshots(hostlib::Plugin& plugin, const hostlib::HostConfig& config) {
    registerScreenshotWindow(QStringLiteral("TDeskWindow"), [&plugin, &config] {
        auto window = std::make_unique<TDeskWindow>(plugin, config);
        fillSampleProject(window->project());
        window->selectNode(window->project().items().front());
        window->resize(900, 640);
        return std::unique_ptr<QWidget>(std::move(window));
    });
    registerScreenshotWindow(QStringLiteral("TProjectInfoDialog"), [] {
        auto dialog = std::make_unique<TProjectInfoDialog>();
        dialog->setInfo(sampleProjectInfo());
        return std::unique_ptr<QWidget>(std::move(dialog));
    });
}

} // namespace tarvik::desk
