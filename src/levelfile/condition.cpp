/*
 * Turns parsed level values into Condition objects. read_condition picks a payload reader by tag,
 * and `not` and `any` call back into it, so nesting in the text becomes nesting of calls. Each
 * schema is a function-local static, built on first use and shared by later calls; the state of a
 * read travels in the parameters.
 */
#include "levelfile/condition.hpp"

#include "levelfile/geometry_records.hpp"
#include "levelfile/reader.hpp"
#include "levelfile/reader_extras.hpp"

namespace {

SaveFlagCondition read_save_flag_condition(ReadContext& ctx, Value v) {
    static const RecordSchema<SaveFlagCondition> schema{
        required("name", &SaveFlagCondition::name, read_save_flag),
        required("value", &SaveFlagCondition::value, read_bool),
    };
    return read_record(ctx, v, schema);
}

// Only `name` must be written; without `rect` the field stays nullopt.
NameExistsCondition read_name_exists_condition(ReadContext& ctx, Value v) {
    static const RecordSchema<NameExistsCondition> schema{
        required("name", &NameExistsCondition::name, read_string),
        defaulted("rect", &NameExistsCondition::rect, read_optional_rectangle),
    };
    return read_record(ctx, v, schema);
}

WallCondition read_wall_condition(ReadContext& ctx, Value v) {
    static const RecordSchema<WallCondition> schema{
        required("name", &WallCondition::name, read_string),
        required("deadly", &WallCondition::deadly, read_bool),
    };
    return read_record(ctx, v, schema);
}

}  // namespace

Condition read_condition(ReadContext& ctx, Value v) {
    // The numbers are positions in ConditionVariant: 5 pairs `name_exists` with
    // NameExistsCondition. Inserting an alternative shifts those after it, so this table must move
    // with it. The lambdas run while a value is read, after this static is built, so the recursion
    // does not re-enter its initialisation.
    static const UnionSchema<Condition> schema{
        named_tag<Condition, 0>([](ReadContext& c, Value p) { return NotCondition{Box<Condition>(read_condition(c, p))}; }),
        named_tag<Condition, 1>([](ReadContext& c, Value p) { return AnyCondition{read_condition_list(c, p)}; }),
        named_tag<Condition, 2>(read_save_flag_condition),
        named_tag<Condition, 3>([](ReadContext& c, Value p) { return PlayerInRectCondition{read_rectangle(c, p)}; }),
        named_tag<Condition, 4>(
            [](ReadContext& c, Value p) { return PlayerEnterRectCondition{read_rectangle(c, p)}; }),
        named_tag<Condition, 5>(read_name_exists_condition),
        named_tag<Condition, 6>([](ReadContext& c, Value p) { return NoGoalsCondition{read_optional_rectangle(c, p)}; }),
        named_void_tag<Condition, 7>(),
        named_tag<Condition, 8>(read_wall_condition),
    };
    return read_union(ctx, v, schema);
}

std::vector<Condition> read_condition_list(ReadContext& ctx, Value v) {
    return read_list<read_condition>(ctx, v);
}
