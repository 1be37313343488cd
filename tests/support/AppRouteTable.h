#pragma once

// The app's route table as the features declare it, for tests that navigate without building
// the whole app.

#include "base/router/AppRoutes.h"
#include "ui/account/AccountRegistration.h"
#include "ui/browser/collections/CollectionsRegistration.h"
#include "ui/browser/home/HomeRegistration.h"
#include "ui/browser/preview/PreviewRoute.h"
#include "ui/browser/search/SearchRegistration.h"
#include "ui/drive/DriveRegistration.h"
#include "ui/settings/SettingsRegistration.h"

namespace quillet {

inline QList<RouteDefinition> appTabRoutes() {
    return {homeRoute(), searchRoute(), collectionsRoute(), settingsRoute()};
}

inline RouteTable appRouteTable() {
    QList<RouteDefinition> pages = accountRoutes();
    pages.append(driveConnectRoute());
    pages.append(previewRoute());
    return appRouteTable(std::move(pages), appTabRoutes());
}

} // namespace quillet
