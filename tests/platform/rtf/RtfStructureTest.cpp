#include "platform/Error.h"
#include "platform/rtf/Rtf.h"

#include "RtfStructureSupport.h"

using namespace tarvik;
using namespace tarvik::test;

namespace {

class RtfStructureTest : public RtfTest {};

} // namespace

TEST_F(RtfStructureTest, Scratch) {
    QTextDocument document;
    buildStructuredDocument(document);
    std::cout << describeStructure(document);
    QByteArray rtf = writeRtf(document);
    std::cout << rtf.toStdString();
    QTextDocument read;
    readRtf(rtf, read);
    std::cout << describeStructure(read);
    EXPECT_EQ(describeStructure(read), describeStructure(document));
    EXPECT_EQ(writeRtf(read).toStdString(), rtf.toStdString());
}
