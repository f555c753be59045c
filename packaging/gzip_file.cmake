# Compresses INPUT into OUTPUT as Debian wants documentation compressed: best compression and no
# file name or time stamp in the header, so the same text always gives the same bytes.
#     cmake -DGZIP=<gzip> -DINPUT=<file> -DOUTPUT=<file.gz> -P gzip_file.cmake
execute_process(COMMAND "${GZIP}" -9 -n -c "${INPUT}"
    OUTPUT_FILE "${OUTPUT}"
    COMMAND_ERROR_IS_FATAL ANY)
