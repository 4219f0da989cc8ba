// The yardstick for starting up: all of the application's libraries, and nothing to do.
int main()
{
    return 0;
}
