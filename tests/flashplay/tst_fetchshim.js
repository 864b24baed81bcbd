// The player page's fetch replacement (flashplay/web/fetch.js), run as the page runs it
// with a stand-in XMLHttpRequest that serves a few files, and counts what it opens.
// usage: node tst_fetchshim.js <fetch.js>
"use strict";
const assert = require("assert");
const fs = require("fs");
const { resolveObjectURL } = require("buffer");

const source = fs.readFileSync(process.argv[2], "utf8");
// (module (func (export "seven") (result i32) i32.const 7))
const seven = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 127, 3, 2, 1, 0,
    7, 9, 1, 5, 115, 101, 118, 101, 110, 0, 0, 10, 6, 1, 4, 0, 65, 7, 11]);
const movie = new Uint8Array([70, 87, 83, 10, 8, 0, 0, 0]);

// A stand-in XMLHttpRequest serving files (addresses to bytes) and noting in opened
// what it was asked for.
function xhrClass(files, opened) {
    return class XMLHttpRequest {
        open(method, href) { assert.strictEqual(method, "GET"); this.href = href; }
        send() {
            opened.push(this.href);
            const bytes = files[this.href];
            setTimeout(() => {
                if (!bytes) return this.onerror();
                this.response = bytes.slice().buffer;
                this.onload();
            }, 1);
        }
    };
}

// A stand-in for the engine's worker: it runs the script behind the blob address it is
// given, with its own stand-in XMLHttpRequest serving workerFiles, on later turns as a
// real worker would. Null for an engine without workers.
function workerClass(workerFiles, workerOpened) {
    const XMLHttpRequest = xhrClass(workerFiles, workerOpened);
    return class Worker {
        constructor(href) {
            const self = { postMessage: data => setTimeout(() => this.onmessage({ data: data }), 1) };
            this.started = resolveObjectURL(href).text().then(code => {
                new Function("self", "XMLHttpRequest", "WebAssembly", code)(self, XMLHttpRequest, WebAssembly);
                return self;
            });
        }
        postMessage(data) { this.started.then(self => self.onmessage({ data: data })); }
        terminate() {}
    };
}

// Loads the page's script for the page address search; files maps addresses to bytes.
// worker, when given, is what the engine's Worker is.
function page(search, files, worker) {
    const opened = [];
    const XMLHttpRequest = xhrClass(files, opened);
    const window = { location: { search: search } };
    const document = { baseURI: "tzflash://player/index.html" + search };
    const wasm = Object.create(WebAssembly);
    let compiledHere = 0;
    wasm.compile = function (bytes) { compiledHere++; return WebAssembly.compile(bytes); };
    const quiet = { log() {}, info() {}, warn() {}, error() {}, debug() {} };
    new Function("window", "document", "XMLHttpRequest", "WebAssembly", "console", "Worker", source)(
        window, document, XMLHttpRequest, wasm, quiet, worker);
    return { fetch: window.fetch, wasm: wasm, opened: opened, compiledHere: () => compiledHere };
}

const moduleUrl = "tzflash://player/ruffle/core%201.wasm";
const movieUrl = "tzflash://player/movie/My%20%22best%22%20film%20%231.swf";
const search = "?movie=" + encodeURIComponent("My \"best\" film #1.swf") + "&module=core%201.wasm";
const served = { [moduleUrl]: seven, [movieUrl]: movie };

const cases = {
    async "the module and the movie are asked for before the emulator wants them"() {
        const p = page(search, served);
        assert.deepStrictEqual(p.opened.slice().sort(), [moduleUrl, movieUrl].sort());
        const response = await p.fetch(movieUrl);
        assert.strictEqual(response.headers.get("Content-Type"), "application/x-shockwave-flash");
        assert.strictEqual(response.headers.get("Content-Length"), String(movie.length));
        assert.deepStrictEqual(new Uint8Array(await response.arrayBuffer()), movie);
        assert.strictEqual(p.opened.length, 2, "the early answer is used, not asked again");
        // Only once: a second load of the same movie asks the program again.
        await p.fetch(movieUrl);
        assert.strictEqual(p.opened.length, 3);
    },
    async "the early module is instantiated from its compiled form"() {
        const p = page(search, served);
        const response = await p.fetch(new URL(moduleUrl));
        assert.strictEqual(response.headers.get("Content-Type"), "application/wasm");
        const result = await p.wasm.instantiateStreaming(Promise.resolve(response), {});
        assert.ok(result.module instanceof WebAssembly.Module);
        assert.strictEqual(result.instance.exports.seven(), 7);
        assert.strictEqual(p.opened.length, 2);
    },
    async "a module loaded later is instantiated from its bytes"() {
        const p = page("?movie=a.swf", { "tzflash://player/ruffle/m.wasm": seven });
        assert.deepStrictEqual(p.opened, ["tzflash://player/movie/a.swf"]);
        const result = await p.wasm.instantiateStreaming(p.fetch({ url: "ruffle/m.wasm" }), {});
        assert.strictEqual(result.instance.exports.seven(), 7);
        // The body is still there for a reader that wants it.
        const again = await p.fetch("tzflash://player/ruffle/m.wasm");
        assert.deepStrictEqual(new Uint8Array(await again.arrayBuffer()), seven);
    },
    async "a broken module fails as a compile error"() {
        const p = page("?movie=a.swf&module=bad.wasm", { "tzflash://player/ruffle/bad.wasm": movie });
        await assert.rejects(p.wasm.instantiateStreaming(p.fetch("tzflash://player/ruffle/bad.wasm"), {}),
                             WebAssembly.CompileError);
    },
    async "answers not made here go to the engine's own instantiateStreaming"() {
        const p = page("", {});
        const own = new Response(seven, { headers: { "Content-Type": "application/wasm" } });
        const result = await p.wasm.instantiateStreaming(own, {});
        assert.strictEqual(result.instance.exports.seven(), 7);
    },
    async "other schemes are refused without asking the program"() {
        const p = page("", served);
        for (const url of ["https://example.com/a.swf", "file:///etc/passwd", "data:text/plain,a"])
            await assert.rejects(p.fetch(url), TypeError, url);
        assert.deepStrictEqual(p.opened, []);
    },
    async "a worker loads and compiles the module; the page gets both"() {
        const inWorker = [];
        const p = page(search, served, workerClass({ [moduleUrl]: seven }, inWorker));
        assert.deepStrictEqual(p.opened, [movieUrl]);
        const response = await p.fetch(moduleUrl);
        assert.strictEqual(response.headers.get("Content-Length"), String(seven.length));
        const result = await p.wasm.instantiateStreaming(Promise.resolve(response), {});
        assert.ok(result.module instanceof WebAssembly.Module);
        assert.strictEqual(result.instance.exports.seven(), 7);
        assert.deepStrictEqual(inWorker, [moduleUrl]);
        assert.strictEqual(p.compiledHere(), 0, "not compiled again on the page");
        assert.deepStrictEqual(p.opened, [movieUrl]);
        // The early answer is used once: a second one is asked of the program.
        const again = await p.fetch(moduleUrl);
        assert.deepStrictEqual(new Uint8Array(await again.arrayBuffer()), seven);
        assert.deepStrictEqual(p.opened, [movieUrl, moduleUrl]);
    },
    async "where the worker cannot load the module, the page loads it itself"() {
        const inWorker = [];
        const p = page(search, served, workerClass({}, inWorker));
        const result = await p.wasm.instantiateStreaming(p.fetch(moduleUrl), {});
        assert.strictEqual(result.instance.exports.seven(), 7);
        assert.deepStrictEqual(inWorker, [moduleUrl]);
        assert.ok(p.opened.includes(moduleUrl));
        assert.strictEqual(p.compiledHere(), 1);
    },
    async "a worker whose answer cannot reach the page leaves the module to the page"() {
        class Undeliverable {
            postMessage() { setTimeout(() => this.onmessageerror({ data: null }), 1); }
            terminate() {}
        }
        const p = page(search, served, Undeliverable);
        const result = await p.wasm.instantiateStreaming(p.fetch(moduleUrl), {});
        assert.strictEqual(result.instance.exports.seven(), 7);
        assert.ok(p.opened.includes(moduleUrl));
    },
    async "a worker that does not start leaves the module to the page"() {
        class Refused { constructor() { throw new Error("refused by the page's policy"); } }
        const p = page(search, served, Refused);
        assert.deepStrictEqual(p.opened.slice().sort(), [moduleUrl, movieUrl].sort());
        const result = await p.wasm.instantiateStreaming(p.fetch(moduleUrl), {});
        assert.strictEqual(result.instance.exports.seven(), 7);
    },
    async "with a worker, a module refused everywhere fails the fetch, and a broken one compiles to an error"() {
        const gone = page("?movie=a.swf&module=gone.wasm", {}, workerClass({}, []));
        await assert.rejects(gone.wasm.instantiateStreaming(gone.fetch("tzflash://player/ruffle/gone.wasm"), {}),
                             TypeError);
        const bad = "tzflash://player/ruffle/bad.wasm";
        const broken = page("?movie=a.swf&module=bad.wasm", {}, workerClass({ [bad]: movie }, []));
        await assert.rejects(broken.wasm.instantiateStreaming(broken.fetch(bad), {}), WebAssembly.CompileError);
    },
    async "a file the program refuses fails the fetch, early or late"() {
        const p = page("?movie=gone.swf&module=gone.wasm", {});
        await new Promise(resolve => setTimeout(resolve, 10));   // the early loads have failed
        await assert.rejects(p.fetch("tzflash://player/movie/gone.swf"), TypeError);
        await assert.rejects(p.fetch("tzflash://player/ruffle/other.js"), TypeError);
        await assert.rejects(p.wasm.instantiateStreaming(p.fetch("tzflash://player/ruffle/gone.wasm"), {}),
                             TypeError);
    },
};

(async () => {
    let failed = 0;
    for (const [name, run] of Object.entries(cases)) {
        try {
            await run();
            console.log("PASS " + name);
        } catch (e) {
            failed++;
            console.log("FAIL " + name + ": " + (e && e.stack || e));
        }
    }
    process.exitCode = failed ? 1 : 0;
})();
