#include "table/FieldKinds.h"

ValueKind StoredKind(const TDbfField &field, TDbfLayout layout, std::uint8_t version) {
    const bool seven = layout == TDbfLayout::DBase7;
    const int size = field.Size;
    switch (field.FieldType) {
    case 'I':
        if (size == 4) return seven ? ValueKind::Int32Flip : ValueKind::Int32;
        break;
    case '+':
        if (seven && size == 4) return ValueKind::Int32Flip;
        break;
    case 'B': // elsewhere a binary memo's block number
        if (IsVisualFoxPro(version) && size == 8) return ValueKind::Double;
        break;
    case 'O':
        if (seven && size == 8) return ValueKind::DoubleFlip;
        break;
    case 'Y':
        if (size == 8) return ValueKind::Currency;
        break;
    case 'T':
        if (size == 8) return ValueKind::DateTime;
        break;
    case '@':
        if (seven && size == 8) return ValueKind::Timestamp;
        break;
    case 'V':
        if (IsVisualFoxPro(version)) return ValueKind::Varying;
        break;
    case 'Q':
        if (IsVisualFoxPro(version)) return ValueKind::Varbinary;
        break;
    case 'M':
    case 'G':
    case 'P':
    case 'W': // a binary block number; elsewhere 10 digits of text
        if (IsVisualFoxPro(version) && size == 4) return ValueKind::MemoBlock;
        break;
    default:
        break;
    }
    return ValueKind::Text;
}

bool IsNumberKind(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int32:
    case ValueKind::Int32Flip:
    case ValueKind::Double:
    case ValueKind::DoubleFlip:
    case ValueKind::Currency:
    case ValueKind::MemoBlock:
        return true;
    default:
        return false;
    }
}
