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
})();
