/*
 * Turns the outcome of a read into a short phrase in Russian or English, with None worded as a
 * success. The phrases are string literals, so a caller may keep the pointer and must not free it.
 */
#include "index/IndexProblem.h"

const char *IndexProblemText(IndexProblem problem, bool russian) {
    switch (problem) {
    case IndexProblem::None:
        return russian ? "прочитан" : "read";
    case IndexProblem::Missing:
        return russian ? "файла нет" : "no such file";
    case IndexProblem::CannotOpen:
        return russian ? "не открывается" : "cannot be opened";
    case IndexProblem::TooShort:
        return russian ? "файл короче заголовка" : "shorter than its header";
    case IndexProblem::BadHeader:
        return russian ? "неверный заголовок" : "bad header";
    case IndexProblem::PastFile:
        return russian ? "ссылка за конец файла" : "a reference past the end of the file";
    case IndexProblem::BadPage:
        return russian ? "испорченная страница" : "a damaged page";
    case IndexProblem::Loop:
        return russian ? "страницы ссылаются по кругу" : "pages refer in a loop";
    case IndexProblem::TooDeep:
        return russian ? "слишком глубокое дерево" : "a tree too deep";
    case IndexProblem::TooMany:
        return russian ? "ключей больше, чем может быть" : "more keys than there can be";
    case IndexProblem::Shared:
        return russian ? "страницы другого тега" : "pages of another tag";
    }
    // The switch has no default, which lets a compiler that checks enum switches point out a newly
    // added value; one without a case would show as this mark.
    return "?";
}
