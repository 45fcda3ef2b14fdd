// A tiny add-on for the image tests: one function and one variable to find by name.

extern "C" __attribute__((visibility("default"))) int lumora_test_add_on_answer()
{
    return 42;
}

extern "C" {
__attribute__((visibility("default"))) int lumora_test_add_on_value = 7;
}
