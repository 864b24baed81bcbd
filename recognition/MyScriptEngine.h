#ifndef MYSCRIPTENGINE_H
#define MYSCRIPTENGINE_H

/*
 * The recognition engine: a C library of handles. One engine handle owns every object
 * made through it; objects are counted references (voAcquireObject adds one,
 * voReleaseObject drops one) and voDestroyEngine frees whatever is left.
 *
 * Work is done through interfaces: voGetInterface gives a table of functions, each
 * taking the engine first, called by position (the members below are in position order).
 *
 * A failed call answers false, -1 or null and leaves its reason for voGetError; a call
 * without a valid engine leaves it for voGetError(NULL) on the calling thread.
 *
 * Shapes: strokes go into an ink input (4004); a recogniser (4002) splits each stroke
 * into a segment with its candidates, best first; the beautifier (4003) then tidies the
 * best candidate of each segment (a near circle becomes a circle, a near level line
 * level). A recognised shape (4012) is a list of primitives: line segments (4006),
 * points (4007) and elliptic arcs (4008).
 *
 * Equations: strokes go into an equation input (5000); the equation recogniser (5003),
 * with its alphabet knowledge and its grammar attached, groups them into symbols,
 * classifies each and analyses their layout. The result is a parse tree of terminal
 * nodes (5005, a recognised symbol with its candidate labels), non-terminal nodes (5006,
 * a choice among candidate nodes) and rule nodes (5007: "identity", "horizontal pair",
 * "fence", "fraction", "sqrt", "subscript", "superscript", with their children).
 * A terminal's label in UTF-32 begins with a byte-order mark (U+FEFF); in UTF-8 it has
 * none.
 */

#include <stddef.h>
#include <stdint.h>

#if defined(MYSCRIPTENGINE_BUILD)
#define VO_EXPORT __attribute__((visibility("default")))
#else
#define VO_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void *voEngine;
typedef void *voReference;
typedef int32_t voTypeId;
typedef int32_t voInterfaceId;
typedef uint32_t voErrorCode;
typedef int voBool;

/* The interface version callers are written against. */
#define VO_ENGINE_VERSION 0x04080000u

/* Object types. */
enum {
    VO_Charset = 101,
    VO_ShapeKnowledge = 4000,
    VO_ShapeRecognizer = 4002,
    VO_ShapeBeautifier = 4003,
    VO_ShapeDocument = 4004,
    VO_ShapeLine = 4006,
    VO_ShapePoint = 4007,
    VO_ShapeEllipticArc = 4008,
    VO_ShapeSegment = 4010,
    VO_ShapeRecognized = 4012,
    VO_ShapeRejected = 4014,
    VO_EquationInput = 5000,
    VO_EquationAlphabetKnowledge = 5001,
    VO_EquationGrammar = 5002,
    VO_EquationRecognizer = 5003,
    VO_EquationTerminalNode = 5005,
    VO_EquationNonTerminalNode = 5006,
    VO_EquationRuleNode = 5007
};

/* Interfaces. */
enum {
    VO_IAttachTarget = 152,
    VO_IShapeDocument = 4103,
    VO_IShapeLine = 4104,
    VO_IShapePoint = 4105,
    VO_IShapeEllipticArc = 4106,
    VO_IShapeSegment = 4108,
    VO_IShapeRecognized = 4109,
    VO_IShapeRecognizer = 4111,
    VO_IEquationInput = 5100,
    VO_IEquationRecognizer = 5103,
    VO_IEquationTerminalNode = 5104,
    VO_IEquationNonTerminalNode = 5105,
    VO_IEquationRuleNode = 5106
};

/* Error codes: category in bits 24-31, subcategory in bits 16-23, index in bits 0-15. */
enum {
    VO_NO_ERROR = 0x00000000,
    VO_INVALID_ARGUMENT = 0x01000000,
    VO_NO_SUCH_REFERENCE = 0x01010000,
    VO_NO_SUCH_ENGINE = 0x01010001,
    VO_NO_SUCH_OBJECT = 0x01010002,
    VO_INVALID_VERSION = 0x01020000,
    VO_INVALID_RESOURCE = 0x01020001,
    VO_INDEX_OUT_OF_BOUNDS = 0x01020002,
    VO_INVALID_OBJECT = 0x01020003,
    VO_INVALID_OPTION = 0x01020004,
    VO_INVALID_SIZE = 0x01020005,
    VO_NO_SUCH_ELEMENT = 0x01020006,
    VO_INVALID_USER_BUFFER = 0x01030000,
    VO_INVALID_CALLBACK = 0x01030001,
    VO_NO_SUCH_TYPE = 0x01040000,
    VO_TYPE_NOT_CONCRETE = 0x01040001,
    VO_NO_SUCH_CONSTRUCTOR = 0x01040002,
    VO_NO_SUCH_INTERFACE = 0x01040003,
    VO_INVALID_OPERATION = 0x02000000,
    VO_INVALID_STATE = 0x03000000,
    VO_LIMIT_EXCEEDED = 0x03010000,
    VO_MISSING_SHAPE_KNOWLEDGE = 0x03040000,
    VO_UNMATCHED_SHAPE_SEGMENT = 0x03040001,
    VO_MISSING_EQUATION_ALPHABET_KNOWLEDGE = 0x03050000,
    VO_MISSING_EQUATION_GRAMMAR = 0x03050001,
    VO_RUNTIME_ERROR = 0x04000000,
    VO_OUT_OF_MEMORY = 0x04000001,
    VO_IO_FAILURE = 0x04000002,
    VO_PREMATURE_END_OF_DATA = 0x04000003,
    VO_INTERNAL_ERROR = 0x04000004,
    VO_CANCELED = 0x04000005
};

/* A text argument: the count carries the capacity in and the length out; with a null
 * pointer only the length is reported. Texts carry no closing NUL. */
typedef struct voString {
    char *bytes;
    size_t byteCount;
} voString;

/* Reads up to count bytes of a resource into buffer; answers the bytes read, 0 at the
 * end, a negative count on failure. */
typedef long (*voReadFunc)(void *buffer, size_t count, void *userData);

/* Asked between segments while recognising; non-zero cancels. */
typedef int (*voCancelFunc)(void *userData);

/* 152: resources on a recogniser. */
typedef struct voIAttachTarget {
    voBool (*attach)(voEngine engine, voReference target, voReference resource);
    voBool (*detach)(voEngine engine, voReference target, voReference resource);
} voIAttachTarget;

/* 4103: the ink input of the shape recognisers. */
typedef struct voIShapeDocument {
    voBool (*clear)(voEngine engine, voReference document);
    voBool (*addStroke)(voEngine engine, voReference document, const float *x, size_t xStride,
                        const float *y, size_t yStride, int32_t pointCount);
    int32_t (*getStrokeCount)(voEngine engine, voReference document);
    int32_t (*getStrokePointCount)(voEngine engine, voReference document, int32_t stroke);
    voBool (*getStrokePoint)(voEngine engine, voReference document, int32_t stroke,
                             int32_t point, float *x, float *y);
    int32_t (*getSegmentCount)(voEngine engine, voReference document);
    voReference (*getSegmentAt)(voEngine engine, voReference document, int32_t index);
} voIShapeDocument;

/* 4104: line segment data x1, y1, x2, y2. */
typedef struct voIShapeLine {
    voBool (*getData)(voEngine engine, voReference line, float data[4]);
} voIShapeLine;

/* 4105: point data x, y. */
typedef struct voIShapePoint {
    voBool (*getData)(voEngine engine, voReference point, float data[2]);
} voIShapePoint;

/* 4106: elliptic arc data: centre x, centre y, r1, r2, orientation, start angle, sweep
 * angle (radians). r1 lies along the ellipse's own x axis, which points at
 * orientation + pi/2 on the page (clockwise from the page's x axis, y down); angles of
 * the arc are measured from that axis. */
typedef struct voIShapeEllipticArc {
    voBool (*getData)(voEngine engine, voReference arc, float data[7]);
} voIShapeEllipticArc;

/* 4108: a segment of the input: one stroke and what it may be, best first. */
typedef struct voIShapeSegment {
    int32_t (*getStrokeIndex)(voEngine engine, voReference segment);
    voBool (*getBounds)(voEngine engine, voReference segment, float box[4]);
    int32_t (*getCandidateCount)(voEngine engine, voReference segment);
    voReference (*getCandidateAt)(voEngine engine, voReference segment, int32_t index);
} voIShapeSegment;

/* 4109: a recognised shape. The label is a name such as "circle", "triangle",
 * "polyline"; charset may be null for UTF-8. */
typedef struct voIShapeRecognized {
    voBool (*getLabel)(voEngine engine, voReference shape, voReference charset,
                       voString *label);
    float (*getResemblance)(voEngine engine, voReference shape);
    int32_t (*isClosed)(voEngine engine, voReference shape);
    int32_t (*getPrimitiveCount)(voEngine engine, voReference shape);
    voReference (*getPrimitiveAt)(voEngine engine, voReference shape, int32_t index);
} voIShapeRecognized;

/* 4111: recognises the strokes of an input (4002) or tidies its results (4003). */
typedef struct voIShapeRecognizer {
    voBool (*process)(voEngine engine, voReference recognizer, voReference document,
                      voCancelFunc cancel, void *userData);
} voIShapeRecognizer;

/* 5100: the ink input of the equation recogniser. */
typedef struct voIEquationInput {
    voBool (*clear)(voEngine engine, voReference input);
    voBool (*addStroke)(voEngine engine, voReference input, const float *x, size_t xStride,
                        const float *y, size_t yStride, int32_t pointCount);
    int32_t (*getStrokeCount)(voEngine engine, voReference input);
    /* Non-zero once a recognition left a result. */
    int32_t (*hasResult)(voEngine engine, voReference input);
    /* The root of the parse tree, a reference of the caller's; null without a result. */
    voReference (*getResult)(voEngine engine, voReference input);
} voIEquationInput;

/* 5103 */
typedef struct voIEquationRecognizer {
    voBool (*process)(voEngine engine, voReference recognizer, voReference input,
                      voCancelFunc cancel, void *userData);
} voIEquationRecognizer;

/* 5104: a recognised symbol; candidates best first. charset may be null for UTF-8. */
typedef struct voIEquationTerminalNode {
    int32_t (*getCandidateCount)(voEngine engine, voReference node);
    float (*getCandidateScore)(voEngine engine, voReference node, int32_t index);
    voBool (*getBounds)(voEngine engine, voReference node, float box[4]);
    voBool (*selectCandidate)(voEngine engine, voReference node, int32_t index);
    voBool (*getLabel)(voEngine engine, voReference node, int32_t index, voReference charset,
                       voString *label);
    int32_t (*getStrokeCount)(voEngine engine, voReference node);
    int32_t (*getSelectedCandidateIndex)(voEngine engine, voReference node);
} voIEquationTerminalNode;

/* 5105: a choice among candidate nodes. */
typedef struct voIEquationNonTerminalNode {
    int32_t (*getCandidateCount)(voEngine engine, voReference node);
    voBool (*getBounds)(voEngine engine, voReference node, float box[4]);
    voBool (*selectCandidate)(voEngine engine, voReference node, int32_t index);
    float (*getCandidateScore)(voEngine engine, voReference node, int32_t index);
    voReference (*getCandidateAt)(voEngine engine, voReference node, int32_t index);
    int32_t (*getSelectedCandidateIndex)(voEngine engine, voReference node);
} voIEquationNonTerminalNode;

/* 5106: a grammar rule and its children. */
typedef struct voIEquationRuleNode {
    voBool (*getName)(voEngine engine, voReference node, voReference charset, voString *name);
    int32_t (*getChildCount)(voEngine engine, voReference node);
    voReference (*getChildAt)(voEngine engine, voReference node, int32_t index);
} voIEquationRuleNode;

VO_EXPORT voEngine voCreateEngine(uint32_t version);
VO_EXPORT voBool voDestroyEngine(voEngine engine);
VO_EXPORT voReference voCreateObject(voEngine engine, voTypeId type);
/* 101: initializer is the character set's NUL-terminated name ("UTF-8", "UTF-32");
 * initializerSize is non-zero. */
VO_EXPORT voReference voCreateObjectEx(voEngine engine, voTypeId type, const void *initializer,
                                       size_t initializerSize);
/* A resource read to its end: shape knowledge ("shk" text), equation grammar ("grm"
 * text) or equation alphabet knowledge ("eqak" line and a classifier model). */
VO_EXPORT voReference voLoadObject(voEngine engine, voReadFunc read, void *userData);
VO_EXPORT const void *voGetInterface(voEngine engine, voInterfaceId id);
VO_EXPORT voTypeId voGetType(voEngine engine, voReference object);
VO_EXPORT voReference voAcquireObject(voEngine engine, voReference object);
VO_EXPORT voBool voReleaseObject(voEngine engine, voReference object);
VO_EXPORT voErrorCode voGetError(voEngine engine);

#ifdef __cplusplus
}
#endif

#endif
