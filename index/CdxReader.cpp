#include "index/CdxReader.h"

#include "index/CompactTag.h"
#include "index/PageReader.h"

IndexFileRead ReadCdx(ByteSource &file, const IndexReadOptions &options) {
    IndexFileRead read;
    read.Format = IndexFormat::Cdx;
    IndexReadOptions plain; // the directory's keys are names: no type to ask for
    PageReader::FileWalks walks;
    IndexTag directory = ReadCompactTag(file, 0, {}, plain, true, &walks);
    if (directory.Order.empty() && directory.Problem != IndexProblem::None) {
        read.Problem = directory.Problem;
        return read;
    }
    read.Problem = directory.Problem; // a directory read in part keeps the tags it gave
    for (std::size_t i = 0; i < directory.Order.size(); ++i) {
        std::string name = directory.Keys[i];
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
            name.pop_back();
        IndexTag tag =
            ReadCompactTag(file, directory.Order[i], std::move(name), options, false, &walks);
        read.Tags.push_back(std::move(tag));
    }
    return read;
}
