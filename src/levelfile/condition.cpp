#include "levelfile/condition.hpp"

#include "levelfile/geometry_records.hpp"
#include "levelfile/reader.hpp"

namespace {

SaveFlagCondition read_save_flag_condition(ReadContext& ctx, Value v) {
    static const RecordSchema<SaveFlagCondition> schema{
        required("name", &SaveFlagCondition::name, read_save_flag),
        required("value", &SaveFlagCondition::value, read_bool),
    };
    return read_record(ctx, v, schema);
}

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
    static const UnionSchema<Condition> schema{
        tag<0>("not", [](ReadContext& c, Value p) { return NotCondition{Box<Condition>(read_condition(c, p))}; }),
        tag<1>("any", [](ReadContext& c, Value p) { return AnyCondition{read_condition_list(c, p)}; }),
        tag<2>("save_flag", read_save_flag_condition),
        tag<3>("player_in_rect", [](ReadContext& c, Value p) { return PlayerInRectCondition{read_rectangle(c, p)}; }),
        tag<4>("player_enter_rect",
               [](ReadContext& c, Value p) { return PlayerEnterRectCondition{read_rectangle(c, p)}; }),
        tag<5>("name_exists", read_name_exists_condition),
        tag<6>("no_goals", [](ReadContext& c, Value p) { return NoGoalsCondition{read_optional_rectangle(c, p)}; }),
        void_tag<7>("no_enemies"),
        tag<8>("wall", read_wall_condition),
    };
    return read_union(ctx, v, schema);
}

std::vector<Condition> read_condition_list(ReadContext& ctx, Value v) {
    return read_list<read_condition>(ctx, v);
}
