#ifndef QUADRIVO_CDXFILTER_H
#define QUADRIVO_CDXFILTER_H

#include "camerapreview/BaseFilter.h"
#include "camerapreview/FilterGraph.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace quadrivo {

// Owns one filter inside a graph, from Create to Release.
class CDXFilter
{
public:
    CDXFilter(FilterGraph *graph, FilterClass filterClass, const QString &name);
    virtual ~CDXFilter();
    CDXFilter(const CDXFilter &) = delete;
    CDXFilter &operator=(const CDXFilter &) = delete;

    virtual bool Create();     // true at once when the filter exists
    virtual void Release();    // takes it out of the graph

    BaseFilter *filter() const { return m_filter.get(); }
    FilterGraph *graph() const { return m_graph; }
    const QString &name() const { return m_name; }
    FilterClass filterClass() const { return m_class; }

protected:
    // The filter instance; capture classes find their device instead.
    virtual std::shared_ptr<BaseFilter> makeFilter();
    virtual bool afterAdd() { return true; }

    QPointer<FilterGraph> m_graph;   // a graph torn down first leaves the wrapper empty
    std::shared_ptr<BaseFilter> m_filter;
    FilterClass m_class;
    QString m_name;
};

// "Smart Tee": one input, a capture and a preview output.
class CSmartTeeFilter : public CDXFilter
{
public:
    explicit CSmartTeeFilter(FilterGraph *graph);
};

class COverlayMixerFilter : public CDXFilter
{
public:
    explicit COverlayMixerFilter(FilterGraph *graph);
};

// "Video Renderer": shows frames in the graph's video window.
class CVideoRendererFilter : public CDXFilter
{
public:
    CVideoRendererFilter(FilterGraph *graph, int preference);
    int preference() const { return m_preference; }

private:
    int m_preference;
};

class CAudioRendererFilter : public CDXFilter
{
public:
    explicit CAudioRendererFilter(FilterGraph *graph);
};

// The plain filters under their names: "DV Splitter", "DV Video Decoder",
// "AVI Decompressor", "Null Renderer".
std::unique_ptr<CDXFilter> MakePlainFilter(FilterGraph *graph, FilterClass filterClass);

} // namespace quadrivo

#endif
