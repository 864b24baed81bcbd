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
    // The bytes behind each answer, so a module is compiled from them without copying
    // the 14 MB again through a stream.
    const bytesOf = new WeakMap();
    // Files asked for before Ruffle wants them, by their address.
    const early = new Map();
    const compiled = new Map();

    function urlOf(input) {
        if (typeof input === "string") return new URL(input, document.baseURI);
        if (input instanceof URL) return input;
        if (input && input.url) return new URL(input.url, document.baseURI);
        return new URL(String(input), document.baseURI);
    }
    function load(url) {
        return new Promise(function (resolve, reject) {
            const xhr = new XMLHttpRequest();
            xhr.open("GET", url.href);
            xhr.responseType = "arraybuffer";
            xhr.onload = function () {
                if (xhr.response) resolve(xhr.response);
                else reject(new TypeError("Failed to fetch " + url.href));
            };
            xhr.onerror = function () { reject(new TypeError("Failed to fetch " + url.href)); };
            xhr.send();
        });
    }
    // The body is a stream over the bytes themselves: nothing is copied unless read.
    function answer(url, bytes) {
        const suffix = url.pathname.split(".").pop().toLowerCase();
        const response = new Response(new ReadableStream({
            start: function (controller) {
                controller.enqueue(new Uint8Array(bytes));
                controller.close();
            }
        }), {
            status: 200,
            headers: {
                "Content-Type": types[suffix] || "application/octet-stream",
                "Content-Length": String(bytes.byteLength)
            }
        });
        bytesOf.set(response, { bytes: bytes, href: url.href });
        return response;
    }
    window.fetch = function (input) {
        let url;
        try { url = urlOf(input); } catch (e) { return Promise.reject(new TypeError("Bad URL")); }
        if (url.protocol !== "tzflash:")
            return Promise.reject(new TypeError("Refused: " + url.protocol));
        const pending = early.get(url.href);
        early.delete(url.href);
        return (pending || load(url)).then(function (bytes) { return answer(url, bytes); });
    };

    // Ruffle hands the answer for its module to instantiateStreaming; ours is compiled
    // from its bytes, or was compiled while the page was still starting.
    const streaming = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = function (source, imports) {
        return Promise.resolve(source).then(function (response) {
            const known = bytesOf.get(response);
            if (!known) return streaming.call(WebAssembly, response, imports);
            const module = compiled.get(known.href) || Promise.resolve(null);
            compiled.delete(known.href);
            return module.then(function (m) {
                if (!m) return WebAssembly.instantiate(known.bytes, imports);
                return WebAssembly.instantiate(m, imports).then(function (instance) {
                    return { module: m, instance: instance };
                });
            });
        });
    };

    // Runs in a worker: loads the one module it is sent, compiles it, and hands back
    // both, the bytes moved rather than copied.
    function moduleWorker() {
        self.onmessage = function (message) {
            const xhr = new XMLHttpRequest();
            xhr.open("GET", message.data);
            xhr.responseType = "arraybuffer";
            xhr.onload = function () {
                const bytes = xhr.response;
                if (!bytes) return self.postMessage({ failed: true });
                WebAssembly.compile(bytes).then(function (m) { return m; }, function () { return null; })
                    .then(function (m) { self.postMessage({ bytes: bytes, module: m }, [bytes]); });
            };
            xhr.onerror = function () { self.postMessage({ failed: true }); };
            xhr.send();
        };
    }
    // The module's 14 MB arrive, become an ArrayBuffer and are copied into the compiler
    // off the page's thread, which meanwhile runs Ruffle's own start. Null where no
    // worker starts; where the worker fails, the page loads the module itself and has
    // the last word on whether it is there.
    function loadInWorker(url) {
        let worker;
        try {
            const source = new Blob(["(" + moduleWorker.toString() + ")();"], { type: "text/javascript" });
            worker = new Worker(URL.createObjectURL(source));
        } catch (e) {
            return null;
        }
        // Every way the worker can end settles the load: a result that cannot reach the
        // page would otherwise leave Ruffle waiting for its module for ever.
        const done = new Promise(function (resolve) {
            worker.onmessage = function (message) { resolve(message.data); };
            worker.onerror = function () { resolve({ failed: true }); };
            worker.onmessageerror = function () { resolve({ failed: true }); };
        });
        worker.postMessage(url.href);
        return done.then(function (result) {
            worker.terminate();
            if (!result.failed) return result;
            return load(url).then(function (bytes) { return { bytes: bytes, module: null }; });
        });
    }

    // The program names the module Ruffle takes on this engine and the movie: both are
    // loaded, and the module compiled, while Ruffle itself starts.
    function startEarly(href, compile) {
        const url = new URL(href);
        const inWorker = compile ? loadInWorker(url) : null;
        const bytes = inWorker ? inWorker.then(function (r) { return r.bytes; }) : load(url);
        early.set(url.href, bytes);
        bytes.catch(function () {});   // a failure shows when Ruffle asks
        if (inWorker)
            compiled.set(url.href, inWorker.then(function (r) { return r.module || WebAssembly.compile(r.bytes); })
                                           .catch(function () { return null; }));
        else if (compile)
            compiled.set(url.href, bytes.then(function (b) { return WebAssembly.compile(b); })
                                        .catch(function () { return null; }));
    }
    const query = new URLSearchParams(window.location.search);
    const module = query.get("module");
    const movie = query.get("movie");
    if (module) startEarly("tzflash://player/ruffle/" + encodeURIComponent(module), true);
    if (movie) startEarly("tzflash://player/movie/" + encodeURIComponent(movie), false);
})();
