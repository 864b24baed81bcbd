/*
 * Builds a complete .pptx package in memory and saves it in one step. Small helpers return XML
 * fragments, which larger ones wrap into whole parts: slides, layouts, master, theme and
 * relationship lists. PptxWriter::bytes gives each part its name in the package and hands the set
 * to ZipLibrary; write puts the result on disk. Parts refer to each other by relationship id and
 * file number, so a fragment and its matching relationship list must change together.
 */
#include "tools/PptxWriter.h"

#include "main/ZipLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The layout's places in points; the odd decimals are those of the original layout.
const QRectF PptxWriter::PagePicture(0, 0, 719.99994, 479.99997);
// The page picture covers the top 480 points of the slide, and both logos and the number share the
// 60-point strip left below it.
const QRectF PptxWriter::TitleLogo(11.999999, 479.99997, 179.99998, 47.999996);
const QRectF PptxWriter::CompanyLogo(451.99997, 491.99997, 251.99998, 31.999998);
const QRectF PptxWriter::PageNumber(647.99994, 479.99997, 47.999996, 47.999996);
// Six hex digits without a leading #, the form that srgbClr expects.
const char *PptxWriter::TextColour = "95B3D7";

namespace {
const char Header[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char Namespaces[] =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
// Ends with a slash because relationship() appends the short type name directly.
const char RelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// DrawingML measures in EMU, 12700 to a point, so the slide is 9144000 x 6858000.
const qint64 SlideWidth = 720 * 12700;
const qint64 SlideHeight = 540 * 12700;

QString xml(const QString &body)
{
    return QString::fromLatin1(Header) + body;
}

// The type is a short name such as "image", completed from RelNs. The target is relative to the
// folder of the part that owns the list, which is why slides use "../media/" and the presentation
// uses "slides/". Neither value is escaped, so both must be valid attribute text.
QString relationship(int id, const QString &type, const QString &target)
{
    return QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2%3\" Target=\"%4\"/>")
        .arg(id)
        .arg(QString::fromLatin1(RelNs), type, target);
}

QString relationships(const QString &items)
{
    return xml(QStringLiteral(
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">%1"
               "</Relationships>")
                   .arg(items));
}

// Opens every shape tree. The root group takes shape id 1, so the shapes that callers add count
// from 2.
QString groupHeader()
{
    return QStringLiteral(
        "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
        "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
        "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>");
}

// Takes points and rounds each value to whole EMU: a width of 719.99994 becomes 9143999, an x of
// 11.999999 becomes 152400.
QString transform(const QRectF &points)
{
    return QStringLiteral("<a:xfrm><a:off x=\"%1\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>")
        .arg(PptxWriter::emu(points.x()))
        .arg(PptxWriter::emu(points.y()))
        .arg(PptxWriter::emu(points.width()))
        .arg(PptxWriter::emu(points.height()));
}

// Unlike transform(), this takes values already in EMU and adds the rectangle geometry as well.
QString placeholderTransform(qint64 x, qint64 y, qint64 cx, qint64 cy)
{
    return QStringLiteral("<a:xfrm><a:off x=\"%1\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>"
                          "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>")
        .arg(x)
        .arg(y)
        .arg(cx)
        .arg(cy);
}

// A placeholder shape; spPr empty means "where the layout puts it".
QString placeholder(int id, const QString &name, const QString &ph, const QString &spPr,
                    const QString &paragraph)
{
    // The id goes in first and the four strings in a single call, so a percent sign inside the
    // text, for example a title with "%1", is not taken for another marker.
    return QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"%2\"/><p:cNvSpPr>"
                          "<a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr>%3</p:nvPr></p:nvSpPr>"
                          "<p:spPr>%4</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>%5</p:txBody></p:sp>")
        .arg(id)
        .arg(name, ph, spPr, paragraph);
}

// One run of text: size in points (0 keeps the layout's), Arial and the export's colour
// when styled.
QString paragraph(const QString &text, int size, bool styled)
{
    QString props = QStringLiteral(" lang=\"en-US\" dirty=\"0\"");
    // Font sizes are stored in hundredths of a point, so 20 becomes sz="2000". Without the
    // attribute the size is inherited from the layout or master.
    if (size > 0)
        props += QStringLiteral(" sz=\"%1\"").arg(size * 100);
    QString inner;
    if (styled)
        inner = QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill><a:latin typeface=\"Arial\"/>")
                    .arg(QString::fromLatin1(PptxWriter::TextColour));
    // The text comes from a file name and may hold & or <, which would break the XML unescaped. It
    // is inserted together with the other strings in one call, so its percent signs stay as they
    // are.
    return QStringLiteral("<a:p><a:r><a:rPr%1>%2</a:rPr><a:t>%3</a:t></a:r></a:p>")
        .arg(props, inner, text.toHtmlEscaped());
}

// relId must be the picture's number in the slide's own relationship list, as slideRels() assigns
// it. The image is stretched over the whole place, so a picture of other proportions is distorted;
// the noChangeAspect lock only concerns later resizing by the user.
QString picture(int id, const QString &name, int relId, const QRectF &place)
{
    return QStringLiteral("<p:pic><p:nvPicPr><p:cNvPr id=\"%1\" name=\"%2\"/><p:cNvPicPr>"
                          "<a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
                          "<p:blipFill><a:blip r:embed=\"rId%3\"/><a:stretch><a:fillRect/></a:stretch>"
                          "</p:blipFill><p:spPr>%4<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
                          "</p:spPr></p:pic>")
        .arg(id)
        .arg(name)
        .arg(relId)
        .arg(transform(place));
}

// The slide has no colours of its own and takes the master's colour map.
QString slide(const QString &shapes)
{
    return xml(QStringLiteral("<p:sld %1><p:cSld><p:spTree>%2%3</p:spTree></p:cSld>"
                              "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>")
                   .arg(QString::fromLatin1(Namespaces), groupHeader(), shapes));
}

// Relationship 1 is the layout and the images follow from 2 in list order. slideRels(2, {3, 1})
// makes rId2 point to image3.png and rId3 to image1.png, so the order of the list decides which
// picture appears in which place.
QString slideRels(int layout, const QList<int> &images)
{
    QString items = relationship(1, QStringLiteral("slideLayout"),
                                 QStringLiteral("../slideLayouts/slideLayout%1.xml").arg(layout));
    for (int i = 0; i < images.size(); ++i)
        items += relationship(i + 2, QStringLiteral("image"),
                              QStringLiteral("../media/image%1.png").arg(images[i]));
    return relationships(items);
}

// Lists the content type of each XML part by its full name; relationship lists and PNG files are
// covered by the extension defaults. A part added in bytes() with a type of its own needs an entry
// here too. The slide count includes the title slide.
QString contentTypes(int slides)
{
    QString overrides;
    auto add = [&overrides](const QString &part, const QString &type) {
        overrides += QStringLiteral("<Override PartName=\"%1\" ContentType=\"application/%2\"/>").arg(part, type);
    };
    const QString pml = QStringLiteral("vnd.openxmlformats-officedocument.presentationml.");
    add(QStringLiteral("/ppt/presentation.xml"), pml + QStringLiteral("presentation.main+xml"));
    add(QStringLiteral("/ppt/slideMasters/slideMaster1.xml"), pml + QStringLiteral("slideMaster+xml"));
    for (int i = 1; i <= 2; ++i)
        add(QStringLiteral("/ppt/slideLayouts/slideLayout%1.xml").arg(i), pml + QStringLiteral("slideLayout+xml"));
    for (int i = 1; i <= slides; ++i)
        add(QStringLiteral("/ppt/slides/slide%1.xml").arg(i), pml + QStringLiteral("slide+xml"));
    add(QStringLiteral("/ppt/theme/theme1.xml"), QStringLiteral("vnd.openxmlformats-officedocument.theme+xml"));
    add(QStringLiteral("/docProps/core.xml"), QStringLiteral("vnd.openxmlformats-package.core-properties+xml"));
    add(QStringLiteral("/docProps/app.xml"),
        QStringLiteral("vnd.openxmlformats-officedocument.extended-properties+xml"));
    return xml(QStringLiteral(
                   "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                   "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                   "<Default Extension=\"png\" ContentType=\"image/png\"/>%1</Types>")
                   .arg(overrides));
}

// Slide ids start at 256, the lowest the format allows. Their relationships start at 3 because 1
// and 2 are the master and the theme, so two slides give 256 with rId3 and 257 with rId4. The
// order of this list is the order of the show.
QString presentation(int slides)
{
    QString ids;
    for (int i = 0; i < slides; ++i)
        ids += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(256 + i).arg(i + 3);
    return xml(QStringLiteral("<p:presentation %1 saveSubsetFonts=\"1\"><p:sldMasterIdLst>"
                              "<p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
                              "<p:sldIdLst>%2</p:sldIdLst><p:sldSz cx=\"%3\" cy=\"%4\" type=\"screen4x3\"/>"
                              "<p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>")
                   .arg(QString::fromLatin1(Namespaces), ids)
                   .arg(SlideWidth)
                   .arg(SlideHeight));
}

// Must number the slides as presentation() does: slide 1 is rId3, slide 2 is rId4 and so on.
QString presentationRels(int slides)
{
    QString items = relationship(1, QStringLiteral("slideMaster"), QStringLiteral("slideMasters/slideMaster1.xml"))
                    + relationship(2, QStringLiteral("theme"), QStringLiteral("theme/theme1.xml"));
    for (int i = 1; i <= slides; ++i)
        items += relationship(i + 2, QStringLiteral("slide"), QStringLiteral("slides/slide%1.xml").arg(i));
    return relationships(items);
}

// A text body must contain at least one paragraph, so the placeholders of the master and layouts
// carry this one.
const QString EmptyParagraph = QStringLiteral("<a:p><a:endParaRPr lang=\"en-US\"/></a:p>");

// The master names its layouts as rId1 and rId2, which masterRels() has to supply in that order.
// Master and layout ids share one number range starting at 2147483648 and must differ from each
// other, so the layouts continue after the id given to the master in presentation().
QString master()
{
    // The place is in EMU: 457200 is 36 points and 8229600 is 648, which leaves equal margins of
    // 36 on a 720-point slide.
    const QString title = placeholder(2, QStringLiteral("Title Placeholder 1"), QStringLiteral("<p:ph type=\"title\"/>"),
                                      placeholderTransform(457200, 274638, 8229600, 1143000), EmptyParagraph);
    const QString body = placeholder(3, QStringLiteral("Text Placeholder 2"),
                                     QStringLiteral("<p:ph type=\"body\" idx=\"1\"/>"),
                                     placeholderTransform(457200, 1600200, 8229600, 4525963), EmptyParagraph);
    return xml(QStringLiteral(
                   "<p:sldMaster %1><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg>"
                   "<p:spTree>%2%3%4</p:spTree></p:cSld>"
                   "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
                   "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
                   "folHlink=\"folHlink\"/>"
                   "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/>"
                   "<p:sldLayoutId id=\"2147483650\" r:id=\"rId2\"/></p:sldLayoutIdLst>"
                   "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"ctr\"><a:defRPr sz=\"4400\"><a:solidFill>"
                   "<a:schemeClr val=\"tx1\"/></a:solidFill><a:latin typeface=\"+mj-lt\"/></a:defRPr></a:lvl1pPr>"
                   "</p:titleStyle><p:bodyStyle><a:lvl1pPr><a:defRPr sz=\"3200\"><a:solidFill><a:schemeClr val=\"tx1\"/>"
                   "</a:solidFill><a:latin typeface=\"+mn-lt\"/></a:defRPr></a:lvl1pPr></p:bodyStyle>"
                   "<p:otherStyle><a:lvl1pPr><a:defRPr sz=\"1800\"/></a:lvl1pPr></p:otherStyle></p:txStyles>"
                   "</p:sldMaster>")
                   .arg(QString::fromLatin1(Namespaces), groupHeader(), title, body));
}

// Common frame of both layouts. The type tells PowerPoint the kind of layout, and the strings go
// in unescaped, so they must be valid XML.
QString layout(const QString &type, const QString &name, const QString &shapes)
{
    return xml(QStringLiteral("<p:sldLayout %1 type=\"%2\" preserve=\"1\"><p:cSld name=\"%3\"><p:spTree>%4%5"
                              "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>")
                   .arg(QString::fromLatin1(Namespaces), type, name, groupHeader(), shapes));
}

// The placeholder types and the idx of the subtitle must match those in titleSlide(), because a
// slide finds its inherited position and text style through them.
QString titleLayout()
{
    return layout(QStringLiteral("title"), QStringLiteral("Title Slide"),
                  placeholder(2, QStringLiteral("Title 1"), QStringLiteral("<p:ph type=\"ctrTitle\"/>"),
                              placeholderTransform(685800, 2130425, 7772400, 1470025), EmptyParagraph)
                      + placeholder(3, QStringLiteral("Subtitle 2"),
                                    QStringLiteral("<p:ph type=\"subTitle\" idx=\"1\"/>"),
                                    placeholderTransform(1371600, 3886200, 6400800, 1752600), EmptyParagraph));
}

// The empty properties leave the title where the master has it; pageSlide() sets a place of its
// own.
QString titleOnlyLayout()
{
    return layout(QStringLiteral("titleOnly"), QStringLiteral("Title Only"),
                  placeholder(2, QStringLiteral("Title 1"), QStringLiteral("<p:ph type=\"title\"/>"),
                              QString(), EmptyParagraph));
}

// Each layout points back to the master, so one list serves both files.
QString layoutRels()
{
    return relationships(relationship(1, QStringLiteral("slideMaster"),
                                      QStringLiteral("../slideMasters/slideMaster1.xml")));
}

// Ids 1 and 2 are the ones used in the layout list of master(), and the theme follows them.
QString masterRels()
{
    return relationships(relationship(1, QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml"))
                         + relationship(2, QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout2.xml"))
                         + relationship(3, QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml")));
}

// Called with "phClr", the fill takes the colour of the shape that applies the style instead of a
// fixed one.
QString themeFill(const QString &colour)
{
    return QStringLiteral("<a:solidFill><a:schemeClr val=\"%1\"/></a:solidFill>").arg(colour);
}

QString theme()
{
    // The marker %1 stands twice so that one argument fills both the opening and the closing tag.
    auto sys = [](const char *name, const char *colour) {
        return QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>").arg(QLatin1String(name), QLatin1String(colour));
    };
    const QString colours = sys("dk1", "000000") + sys("lt1", "FFFFFF") + sys("dk2", "1F497D")
                            + sys("lt2", "EEECE1") + sys("accent1", "4F81BD") + sys("accent2", "C0504D")
                            + sys("accent3", "9BBB59") + sys("accent4", "8064A2") + sys("accent5", "4BACC6")
                            + sys("accent6", "F79646") + sys("hlink", "0000FF") + sys("folHlink", "800080");
    // The theme's style lists need at least three entries each, so the same fill, line and effect
    // are repeated three times in the text below.
    const QString fill = themeFill(QStringLiteral("phClr"));
    // 9525 EMU is a line of 0.75 points.
    const QString line = QStringLiteral("<a:ln w=\"9525\">%1</a:ln>").arg(fill);
    const QString effect = QStringLiteral("<a:effectStyle><a:effectLst/></a:effectStyle>");
    return xml(QStringLiteral(
                   "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office Theme\">"
                   "<a:themeElements><a:clrScheme name=\"Office\">%1</a:clrScheme>"
                   "<a:fontScheme name=\"Office\"><a:majorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/>"
                   "<a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/>"
                   "<a:cs typeface=\"\"/></a:minorFont></a:fontScheme>"
                   "<a:fmtScheme name=\"Office\"><a:fillStyleLst>%2%2%2</a:fillStyleLst>"
                   "<a:lnStyleLst>%3%3%3</a:lnStyleLst><a:effectStyleLst>%4%4%4</a:effectStyleLst>"
                   "<a:bgFillStyleLst>%2%2%2</a:bgFillStyleLst></a:fmtScheme></a:themeElements>"
                   "<a:objectDefaults/><a:extraClrSchemeLst/></a:theme>")
                   .arg(colours, fill, line, effect));
}

// The title is escaped here separately because it goes into this part as raw text and not through
// paragraph().
QString coreProperties(const QString &title)
{
    return xml(QStringLiteral(
                   "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                   "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>%1</dc:title></cp:coreProperties>")
                   .arg(title.toHtmlEscaped()));
}

QString appProperties(int slides)
{
    return xml(QStringLiteral("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                              "<Application>TZDesk</Application><Slides>%1</Slides></Properties>")
                   .arg(slides));
}

// Shape ids run from 2 to 5, while the logos use relationships 2 and 3, which slideRels(1, {1, 2})
// ties to image1 and image2. Size 0 leaves the title at the layout's size; the date has a size of
// its own but keeps the inherited colour and font.
QString titleSlide(const QString &title, const QString &date)
{
    return slide(placeholder(2, QStringLiteral("Title 1"), QStringLiteral("<p:ph type=\"ctrTitle\"/>"), QString(),
                             paragraph(title, 0, true))
                 + placeholder(3, QStringLiteral("Subtitle 2"), QStringLiteral("<p:ph type=\"subTitle\" idx=\"1\"/>"),
                               QString(), paragraph(date, PptxWriter::DateSize, false))
                 + picture(4, QStringLiteral("Logo 3"), 2, PptxWriter::TitleLogo)
                 + picture(5, QStringLiteral("Logo 4"), 3, PptxWriter::CompanyLogo));
}

// The title placeholder holds the page number, moved into the strip under the picture. Pictures
// use relationships 2 and 3, so the relationship list has to name the page image before the logo.
QString pageSlide(int number)
{
    return slide(placeholder(2, QStringLiteral("Title 1"), QStringLiteral("<p:ph type=\"title\"/>"),
                             transform(PptxWriter::PageNumber),
                             paragraph(QString::number(number), PptxWriter::NumberSize, true))
                 + picture(3, QStringLiteral("Page 2"), 2, PptxWriter::PagePicture)
                 + picture(4, QStringLiteral("Logo 3"), 3, PptxWriter::TitleLogo));
}
}

// "C:\lessons\Algebra.v2.pptx" gives "Algebra": first the part after the last slash, then the text
// before its first dot. A name that starts with a dot gives an empty title.
QString presentationTitle(const QString &exportFile)
{
    QString name = exportFile;
    // Windows separators become slashes first, so one split handles both kinds of path.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
}

// The order is fixed: the first picture becomes image1.png, shown on every slide, and the second
// image2.png, shown on the title slide only.
void PptxWriter::setLogos(const QByteArray &titleLogoPng, const QByteArray &companyLogoPng)
{
    m_titleLogo = titleLogoPng;
    m_companyLogo = companyLogoPng;
}

// Numbers the parts so that all references meet. With three pages there are slides 1 to 4 and
// images 1 to 5: images 1 and 2 are the logos, and page k uses slide k + 1 and image k + 2.
QByteArray PptxWriter::bytes(QString *error) const
{
    // One more than the pages, for the title slide. The content types, the application properties
    // and the presentation all take this same count.
    const int slides = m_pages.size() + 1;
    QVector<ZipEntryFile> files;
    // Text parts are stored as UTF-8, as the XML header declares, and are marked for compression.
    auto put = [&files](const QString &name, const QString &text) { files.append({name, text.toUtf8(), true}); };
    put(QStringLiteral("[Content_Types].xml"), contentTypes(slides));
    // The core properties entry is written out in full because its type lies outside the address
    // that relationship() puts in front.
    put(QStringLiteral("_rels/.rels"),
        relationships(relationship(1, QStringLiteral("officeDocument"), QStringLiteral("ppt/presentation.xml"))
                      + QStringLiteral("<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
                                       "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>")
                      + relationship(3, QStringLiteral("extended-properties"), QStringLiteral("docProps/app.xml"))));
    put(QStringLiteral("docProps/core.xml"), coreProperties(m_title));
    put(QStringLiteral("docProps/app.xml"), appProperties(slides));
    put(QStringLiteral("ppt/presentation.xml"), presentation(slides));
    put(QStringLiteral("ppt/_rels/presentation.xml.rels"), presentationRels(slides));
    put(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), master());
    put(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"), masterRels());
    put(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), titleLayout());
    put(QStringLiteral("ppt/slideLayouts/slideLayout2.xml"), titleOnlyLayout());
    // The count of two must agree with the content types and with the layout list of the master.
    for (int i = 1; i <= 2; ++i)
        put(QStringLiteral("ppt/slideLayouts/_rels/slideLayout%1.xml.rels").arg(i), layoutRels());
    put(QStringLiteral("ppt/theme/theme1.xml"), theme());
    put(QStringLiteral("ppt/slides/slide1.xml"), titleSlide(m_title, m_date));
    put(QStringLiteral("ppt/slides/_rels/slide1.xml.rels"), slideRels(1, {1, 2}));
    // For i = 0 this writes slide2.xml with the number 1, using image3.png for the page and
    // image1.png for the logo.
    for (int i = 0; i < m_pages.size(); ++i) {
        const int n = i + 2;
        put(QStringLiteral("ppt/slides/slide%1.xml").arg(n), pageSlide(i + 1));
        put(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(n), slideRels(2, {i + 3, 1}));
    }
    // Pictures are compressed already.
    files.append({QStringLiteral("ppt/media/image1.png"), m_titleLogo, false});
    files.append({QStringLiteral("ppt/media/image2.png"), m_companyLogo, false});
    // Must run in the same order as the slide loop, since the slides refer to these images only by
    // number. Each page is read whole into memory, and the first one that cannot be opened
    // discards the entire package.
    for (int i = 0; i < m_pages.size(); ++i) {
        QFile page(m_pages[i]);
        if (!page.open(QIODevice::ReadOnly)) {
            if (error)
                *error = page.fileName() + QStringLiteral(": ") + page.errorString();
            return QByteArray();
        }
        files.append({QStringLiteral("ppt/media/image%1.png").arg(i + 3), page.readAll(), false});
    }
    return ZipLibrary::zip(files, error);
}

// Everything is built before the target is opened, so an unreadable page picture ends here without
// touching the path.
bool PptxWriter::write(const QString &path, QString *error) const
{
    const QByteArray data = bytes(error);
    if (data.isEmpty())
        return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and only commit() moves it over the target. The checks
    // run left to right, so after a failed open or a short write commit() is not reached and the
    // temporary file is dropped.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
