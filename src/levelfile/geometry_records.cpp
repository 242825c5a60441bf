/*
 * Readers for the small geometric values that several entity kinds share. Records go through a
 * schema of named fields, lists and fixed arrays through an element reader given as a template
 * argument, and the optional variants wrap the plain ones, so a rectangle is read by the same
 * rules wherever it appears.
 */
#include "levelfile/geometry_records.hpp"

#include "levelfile/reader.hpp"
#include "levelfile/reader_extras.hpp"

Rectangle read_rectangle(ReadContext& ctx, Value v) {
    static const RecordSchema<Rectangle> schema{
        required("x", &Rectangle::x, read_f32),
        required("y", &Rectangle::y, read_f32),
        required("width", &Rectangle::width, read_f32),
        required("height", &Rectangle::height, read_f32),
    };
    return read_record(ctx, v, schema);
}

std::optional<Rectangle> read_optional_rectangle(ReadContext& ctx, Value v) {
    return read_optional<read_rectangle>(ctx, v);
}

GravityPoint read_gravity_point(ReadContext& ctx, Value v) {
    static const RecordSchema<GravityPoint> schema{
        required("source", &GravityPoint::source, read_vector2),
        required("strength", &GravityPoint::strength, read_f32),
    };
    return read_record(ctx, v, schema);
}

// Position 0 is `dir`, whose payload is a bare vector, and position 1 is `point`, a record with
// both fields required. The order follows GravityVariant.
Gravity read_gravity(ReadContext& ctx, Value v) {
    static const UnionSchema<Gravity> schema{
        named_tag<Gravity, 0>(read_vector2),
        named_tag<Gravity, 1>(read_gravity_point),
    };
    return read_union(ctx, v, schema);
}

// All four channels must be written, alpha included; none is filled in for the level's author.
Color read_color(ReadContext& ctx, Value v) {
    static const RecordSchema<Color> schema{
        required("r", &Color::r, read_u8),
        required("g", &Color::g, read_u8),
        required("b", &Color::b, read_u8),
        required("a", &Color::a, read_u8),
    };
    return read_record(ctx, v, schema);
}

std::vector<Vector2> read_vector2_list(ReadContext& ctx, Value v) {
    return read_list<read_vector2>(ctx, v);
}

// The length 2 is part of the type, so both places must change together.
FloatPair read_float_pair(ReadContext& ctx, Value v) {
    return read_array<read_f32, 2>(ctx, v);
}

std::optional<FloatPair> read_optional_float_pair(ReadContext& ctx, Value v) {
    return read_optional<read_float_pair>(ctx, v);
}

std::array<Rectangle, 4> read_spawn_rects(ReadContext& ctx, Value v) {
    return read_array<read_rectangle, 4>(ctx, v);
}
