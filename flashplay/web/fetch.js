// This engine's fetch() refuses our own URL scheme, and Ruffle loads its WebAssembly
// and the movie with fetch(). Requests for our scheme go through XMLHttpRequest, which
// the program serves; anything else is refused here as the program refuses it anyway.
(function () {
    "use strict";
    // Ruffle styles its console lines with "%c" and one CSS text an argument each; the
    // program logs plain text, so both go.
    for (const level of ["log", "info", "warn", "error", "debug"]) {
        const original = console[level].bind(console);
        console[level] = function (first, ...rest) {
            if (typeof first === "string" && first.includes("%c")) {
                const styles = first.split("%c").length - 1;
                return original(first.split("%c").join(""), ...rest.slice(styles));
            }
            return original(first, ...rest);
        };
    }
    const types = { wasm: "application/wasm", swf: "application/x-shockwave-flash", js: "text/javascript" };
    function urlOf(input) {
        if (typeof input === "string") return new URL(input, document.baseURI);
        if (input instanceof URL) return input;
        if (input && input.url) return new URL(input.url, document.baseURI);
        return new URL(String(input), document.baseURI);
    }
    window.fetch = function (input) {
        let url;
        try { url = urlOf(input); } catch (e) { return Promise.reject(new TypeError("Bad URL")); }
        if (url.protocol !== "tzflash:")
            return Promise.reject(new TypeError("Refused: " + url.protocol));
        return new Promise(function (resolve, reject) {
            const xhr = new XMLHttpRequest();
            xhr.open("GET", url.href);
            xhr.responseType = "arraybuffer";
            xhr.onload = function () {
                if (!xhr.response) { reject(new TypeError("Failed to fetch " + url.href)); return; }
                const suffix = url.pathname.split(".").pop().toLowerCase();
                resolve(new Response(xhr.response, {
                    status: 200,
                    headers: {
                        "Content-Type": types[suffix] || "application/octet-stream",
                        "Content-Length": String(xhr.response.byteLength)
                    }
                }));
            };
            xhr.onerror = function () { reject(new TypeError("Failed to fetch " + url.href)); };
            xhr.send();
        });
    };
})();
