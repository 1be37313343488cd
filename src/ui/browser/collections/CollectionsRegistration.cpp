/*
 * Wires the collections feature into the app: the tab with its nested routes, the shared holder of
 * collections and its sign-out reset, the emoji recents, two services that other pages use, and
 * the builders of three pages. Most of it is stored as lambdas that keep a reference to the
 * locator, so services are looked up when a page, menu or row asks for them and not while
 * registering; the locator has to outlive them all. The tab, the detail page, the editor and the
 * choosers work on the same collection holder, and the editor gets its services from one helper
 * whether it opens by route or over a chooser.
 */
#include "CollectionsRegistration.h"

#include "ClipCollectionHolder.h"
#include "CollectionChooser.h"
#include "CollectionClipsHolder.h"
#include "CollectionDetailPage.h"
#include "CollectionForm.h"
#include "CollectionRoutePage.h"
#include "CollectionsPage.h"
#include "base/registry/AppRegistry.h"
#include "base/registry/ServiceTags.h"
#include "base/router/AppRoutes.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "store/cache/LocalCache.h"
#include "store/repository/ClipCollectionRepository.h"
#include "store/repository/ClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/PasteClipboard.h"
#include "ui/browser/actions/CardActions.h"
#include "ui/browser/actions/CardRoutes.h"
#include "ui/browser/frame/ManualSync.h"
#include "ui/common/ResponsiveDialogPage.h"
#include "ui/common/Snackbars.h"
#include "ui/common/emoji/EmojiPickerDialog.h"
#include "ui/common/emoji/EmojiRecents.h"

namespace quillet {

namespace {

// The editor's services but its closing, which depends on where it opens.
CollectionForm::Services editorServices(ServiceLocator &l) {
    CollectionForm::Services form;
    form.collections = l.get<ClipCollectionHolder>();
    form.showFailure = [](const Failure &failure) { showFailureSnackbar(failure); };
    // The recents and the configuration are held by the lambda, but the locale is read at each
    // call, so a changed language applies to the next picker without rebuilding the form.
    form.pickEmoji = [recents = l.get<EmojiRecents>(), config = l.get<AppConfigHolder>()](QWidget *context) {
        return showEmojiPicker(context, recents, config->state().config().effectiveLocale());
    };
    return form;
}

} // namespace

RouteDefinition collectionsRoute() {
    RouteDefinition detail = pageRoute(QStringLiteral(":id"), routes::collectionDetail);
    // ":id" matches any segment, and the page builder converts it with toLongLong, which turns
    // text that is no number into 0; the redirect deals with such paths before the builder sees
    // them.
    detail.redirect = requireNumericId;
    detail.withoutTransition = true;
    // No id check here: the editor is entered with "new" or the id of an existing collection.
    RouteDefinition editor = pageRoute(QStringLiteral("write/:id"), routes::createEditCollection);
    editor.dialog = true;
    return tabRoute(QStringLiteral("/collections"), routes::collections, {detail, editor});
}

void registerCollections(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    registry.addTab(ShellTab::collections, collectionsRoute());
    l.registerLazySingleton<ClipCollectionHolder>([&l] {
        // Without an account the writes go to the local store alone.
        auto local = std::make_shared<ClipCollectionRepository>(nullptr, l.get<ClipCollectionDataSource>(tags::local));
        // Runs at the first lookup, not here. The device id is dereferenced, so it has to be
        // registered by the time something first asks for the holder.
        return std::make_shared<ClipCollectionHolder>(l.get<AuthHolder>(), l.get<ClipCollectionRepository>(),
                                                      *l.get<QString>(tags::deviceId), std::move(local));
    });
    // The holder is reset in place and not replaced, because pages and lambdas keep pointers to
    // this one object. The lookup is lazy too: a sign-out before anything used the collections
    // creates the holder and then resets it.
    registry.addSignOutStep(SignOutStage::reset, QStringLiteral("collections"),
                            [&l] { l.get<ClipCollectionHolder>()->reset(); });
    l.registerFactoryParam<CollectionClipsHolder, ClipCollection>([&l](ClipCollection collection) {
        return std::make_shared<CollectionClipsHolder>(l.get<ClipboardRepository>(tags::offline),
                                                       std::move(collection));
    });
    l.registerLazySingleton<EmojiRecents>([&l] { return std::make_shared<EmojiRecents>(l.get<LocalCache>()); });
    l.registerLazySingleton<ChangeCollectionAction>([&l] {
        auto action = std::make_shared<ChangeCollectionAction>();
        action->run = [&l](QWidget *context, ClipboardItem item) {
            // The editor's services are put together when the user asks for a new collection, and
            // the editor opens over the widget that is passed in, not over `context`.
            auto createInline = [&l](QWidget *over) { showCreateCollectionInline(over, editorServices(l)); };
            openCollectionChooserForItem(context, std::move(item), l.get<ClipCollectionHolder>(),
                                         l.get<OfflinePersistanceHolder>(), l.get<ClipboardRepository>(tags::offline),
                                         createInline);
        };
        return action;
    });

    l.registerLazySingleton<CollectionRowFactory>([&l] {
        auto factory = std::make_shared<CollectionRowFactory>();
        factory->make = [&l](const ClipboardItem &item, CollectionRowFactory::Changed changed) -> QWidget * {
            // Fetched once per row and shared by the tile and its chooser, so both show the same
            // list.
            auto holder = l.get<ClipCollectionHolder>();
            auto choose = [&l, holder](QWidget *context, Opt<qint64> currentId) {
                auto createInline = [&l](QWidget *over) { showCreateCollectionInline(over, editorServices(l)); };
                return showCollectionChooser(context, holder, currentId, createInline);
            };
            // Reduces the chooser's answer to the two ids the panel stores. A collection with id 7
            // and serverId 42 is told as (7, 42); a removal, or no collection at all, as two empty
            // values, so the local and the server id change together. `changed` is called without
            // a check and has to be a real function.
            auto tell = [changed = std::move(changed)](Opt<ClipCollection> collection, bool remove) {
                if (remove || !collection)
                    changed(std::nullopt, std::nullopt);
                else
                    changed(collection->id, collection->serverId);
            };
            // Created without a parent: the caller has to put it into a layout or delete it.
            return new CollectionChooserTile(holder, item.collectionId, choose, tell);
        };
        return factory;
    });

    registry.addPage(routes::collections, [&l](const RouteMatch &, const PageContext &) {
        CollectionsPage::Services services;
        services.collections = l.get<ClipCollectionHolder>();
        services.auth = l.get<AuthHolder>();
        services.frame.paste = pasteClipboardAction(l.get<OfflinePersistanceHolder>());
        services.frame.auth = services.auth;
        // The sync button's feedback ends with the page it was pressed on.
        auto page = std::make_shared<QPointer<QWidget>>();
        // The sync manager is optional. When it is not registered, the page gets neither its state
        // nor an action for the sync button.
        if (l.isRegistered<SyncManagerHolder>()) {
            auto sync = l.get<SyncManagerHolder>();
            services.sync = sync;
            services.frame.syncState = sync;
            services.frame.sync = [sync, page] { manualSync(sync, *page); };
        }
        // The sync action has to be in the services before the page exists, so it holds a shared
        // cell that is filled right after construction. The cell is a QPointer and turns null when
        // the page is deleted, which a sync still running then sees.
        auto *built = new CollectionsPage(std::move(services));
        *page = built;
        return built;
    });
    registry.addPage(routes::collectionDetail, [&l](const RouteMatch &match, const PageContext &context) {
        const qint64 id = match.pathParams.value(QStringLiteral("id")).toLongLong();
        // The router and the close function are copied out of `context`, because `build` is handed
        // to the page and can run after this call, and the reference with it, has ended.
        Router *router = context.router;
        auto build = [&l, router, close = context.closePage](const ClipCollection &collection) -> QWidget * {
            CollectionDetailPage::Services services;
            // The factory makes a new holder for the given collection at each build, so two visits
            // do not share their list.
            services.clips = l.getWith<CollectionClipsHolder>(collection);
            services.offline = l.get<OfflinePersistanceHolder>();
            services.config = l.get<AppConfigHolder>();
            services.cloud = cloudStates(l);
            services.back = close;
            auto *page = new CollectionDetailPage(std::move(services));
            CardActions actions;
            addCardRoutes(actions, l, router);
            page->setCardActions(std::move(actions));
            return page;
        };
        return new CollectionRoutePage(l.get<ClipCollectionHolder>(), id, std::move(build),
                                       CollectionDetailPage::tr("No Results were found"));
    });
    registry.addPage(routes::createEditCollection, [&l](const RouteMatch &match, const PageContext &context) {
        CollectionForm::Services form = editorServices(l);
        form.close = context.closePage;
        // Worked out once, before either page is made, and passed to both; there is no widget yet
        // to ask, hence the null context.
        const bool compact = !ResponsiveDialogPage::opensAsDialog(actionContext(nullptr));
        // A match without an id counts as "new" and opens the empty form.
        const QString id = match.pathParams.value(QStringLiteral("id"), QStringLiteral("new"));
        if (id == QStringLiteral("new"))
            return static_cast<QWidget *>(new CreateEditCollectionPage(std::nullopt, std::move(form), compact));
        // The form is copied and not moved out, so `build` can be called more than once. The casts
        // around it make both returns a QWidget *, which a lambda without a declared return type
        // needs.
        auto build = [form, compact](const ClipCollection &collection) -> QWidget * {
            return new CreateEditCollectionPage(collection, form, compact);
        };
        return static_cast<QWidget *>(new CollectionRoutePage(l.get<ClipCollectionHolder>(), id.toLongLong(),
                                                              std::move(build),
                                                              CollectionDetailPage::tr("No Results were found")));
    });
}

} // namespace quillet
