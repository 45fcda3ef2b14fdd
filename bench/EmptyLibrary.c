/* The smallest shared library: what loading one costs when it needs nothing else. */
int lumora_bench_nothing(void);

int lumora_bench_nothing(void)
{
    return 0;
}
