/* A small program for the tests to attach resources to, as a build attaches them to an
   aware program. */
int main(void)
{
    return 0;
}
