/*
 * Chooses the paste shortcut for a window by looking up its class names in two fixed tables of
 * terminal programs. A name found in neither table leaves the ordinary Ctrl+V.
 */
#include "PasteKeys.h"

#include <QStringList>

namespace quillet {

PasteKeys pasteKeysForWindowClass(const QString &instance, const QString &className) {
    // The xterm family pastes with Shift+Insert only; Ctrl+Shift+V means nothing there.
    static const QStringList shiftInsert = {
        QStringLiteral("xterm"), QStringLiteral("uxterm"),        QStringLiteral("lxterm"), QStringLiteral("rxvt"),
        QStringLiteral("urxvt"), QStringLiteral("urxvt-unicode"), QStringLiteral("aterm"),  QStringLiteral("eterm")};
    // Entries in both tables must be lower case, because the lookup lowers the window's names and
    // then compares exactly; an entry "Kitty" would never match. Whole names are compared, not
    // parts, so "st" does not catch other names that begin with it, and "lxterm" and "lxterminal"
    // can get different keys.
    static const QStringList controlShiftV = {QStringLiteral("gnome-terminal"),
                                              QStringLiteral("gnome-terminal-server"),
                                              QStringLiteral("konsole"),
                                              QStringLiteral("xfce4-terminal"),
                                              QStringLiteral("mate-terminal"),
                                              QStringLiteral("lxterminal"),
                                              QStringLiteral("qterminal"),
                                              QStringLiteral("terminator"),
                                              QStringLiteral("tilix"),
                                              QStringLiteral("alacritty"),
                                              QStringLiteral("kitty"),
                                              QStringLiteral("wezterm"),
                                              QStringLiteral("org.wezfurlong.wezterm"),
                                              QStringLiteral("foot"),
                                              QStringLiteral("st"),
                                              QStringLiteral("st-256color"),
                                              QStringLiteral("terminology"),
                                              QStringLiteral("sakura"),
                                              QStringLiteral("guake"),
                                              QStringLiteral("tilda"),
                                              QStringLiteral("yakuake"),
                                              QStringLiteral("cool-retro-term"),
                                              QStringLiteral("deepin-terminal"),
                                              QStringLiteral("io.elementary.terminal"),
                                              QStringLiteral("ptyxis"),
                                              QStringLiteral("com.system76.cosmicterm"),
                                              QStringLiteral("blackbox"),
                                              QStringLiteral("x-terminal-emulator")};
    // The instance name is tried in both tables before the class name, so it wins when the two
    // disagree. For instance "main" and class "Alacritty", "main" is in neither table, then
    // "alacritty" gives controlShiftV. For "xterm" and "XTerm" the first name already gives
    // shiftInsert.
    for (const QString &name : {instance.toLower(), className.toLower()}) {
        if (name.isEmpty()) continue;
        if (shiftInsert.contains(name)) return PasteKeys::shiftInsert;
        if (controlShiftV.contains(name)) return PasteKeys::controlShiftV;
    }
    // Also the answer when both names are empty.
    return PasteKeys::controlV;
}

} // namespace quillet
