package org.example.ninecheck.spark

import org.apache.spark.sql.SparkSession
import org.apache.spark.sql.ninecheck.Registry

/** The answers of the `checkdigit` program as Spark SQL functions, under the names every database
  * extension gives them: `checkdigit_decide`, `checkdigit_is_valid`, `checkdigit_explain`,
  * `checkdigit_sentence`, `checkdigit_check_digit`, `checkdigit_complete` and `checkdigit_compact`,
  * each a Catalyst expression that Spark checks when a query is analysed and generates code for.
  * `Functions.register(spark)`, from Java, Scala or PySpark's
  * `ninecheck.spark.register_sql_functions`, puts them all in a session:
  *
  * {{{
  * Functions.register(spark);
  * spark.sql("SELECT checkdigit_is_valid(number) FROM members");
  * }}}
  *
  * Each takes a `STRING`, read as its bytes whether or not they are UTF-8, or a `BINARY`
  * (`checkdigit_compact` a `STRING` alone, since a function has one type of answer), and gives NULL
  * for NULL. Any other type fails when the query is analysed, with Spark's `DATATYPE_MISMATCH`: a
  * number is text, and an integer has lost the leading zeros a number may have. Every answer is the
  * library's, and each function is deterministic.
  */
object Functions {

  /** Registers every function under its name in the session, for its SQL and for
    * `functions.call_function`.
    *
    * @param spark
    *   a classic session (not a Spark Connect client's)
    */
  def register(spark: SparkSession): Unit = Registry.register(spark)
}
