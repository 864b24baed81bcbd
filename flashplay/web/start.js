// Plays the one movie named in the page's query, filling the page.
(function () {
    "use strict";
    window.RufflePlayer = window.RufflePlayer || {};
    window.RufflePlayer.config = {
        publicPath: "tzflash://player/ruffle/",
        polyfills: false,
        autoplay: "on",
        unmuteOverlay: "hidden",
        splashScreen: false,
        letterbox: "off",
        contextMenu: "off",
        showSwfDownload: false,
        allowNetworking: "none",
        openUrlMode: "deny",
        allowScriptAccess: false,
        upgradeToHttps: false,
        warnOnUnsupportedContent: false,
        preferredRenderer: "canvas",
        backgroundColor: null,
        logLevel: "info"
    };
    const name = new URLSearchParams(window.location.search).get("movie");
    if (!name) return;
    const ruffle = window.RufflePlayer.newest();
    const player = ruffle.createPlayer();
    document.getElementById("stage").appendChild(player);
    player.ruffle().load({ url: "tzflash://player/movie/" + encodeURIComponent(name) });
    // Ruffle makes its audio context once its module runs, and the first context in the
    // page waits for the engine to start its audio service. One made and closed now,
    // while the module still loads, starts that service before Ruffle needs it.
    setTimeout(function () {
        try {
            new AudioContext().close();
        } catch (e) {
            // no audio here: Ruffle finds out for itself
        }
    }, 0);
})();
